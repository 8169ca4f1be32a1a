#!/bin/sh
# The manual page renders at 80 columns without a single warning from man
# or groff, and says what it is (COMMAND: the command the page is of):
#
#     manual_page_check.sh PAGE COMMAND
set -u
page=$1
command=$2
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
# groff 1.23 fills the NAME line to the margin with wider spaces where 1.22
# did not: the words are looked for with their spaces squeezed.
rendered=$(MANWIDTH=80 man -l "$page" 2>/dev/null | tr -s ' ')
status=0
if [ -n "$warnings" ]; then
    echo "man warns about $page:"
    echo "$warnings"
    status=1
fi
for wanted in "$command - convert temperatures" SYNOPSIS KEYS OPTIONS "EXIT STATUS" FILES; do
    if ! printf '%s\n' "$rendered" | grep -q -- "$wanted"; then
        echo "the rendered page lacks '$wanted'"
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "manual page: renders without warnings"
exit "$status"
