// The translations library carries nothing but its resources.
