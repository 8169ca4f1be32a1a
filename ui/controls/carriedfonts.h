#pragma once

// The faces the forms are drawn in, Ostra Sans regular and bold (Liberation
// Sans cut down to the characters the program shows, and renamed as its
// licence asks of a modified face), carried in the program's resources so
// that the windows look the same on every machine, whichever fonts it has or
// lacks. What the controls need of them at draw time is here; registering
// them with the font database, and the font configuration they are drawn
// with, is the start-up's (app/fontsetup.h).

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

namespace carried_fonts {

// The family the forms ask for; the carried faces register under it.
inline constexpr char kFamily[] = "Ostra Sans";
// The faces' foundry (their maker's vendor code, kept from the original). The
// forms ask for the family of this foundry, "Ostra Sans [1ASC]", so that a
// face of that name from another foundry on the machine is never taken
// instead.
inline constexpr char kFoundry[] = "1ASC";

// The carried faces, as resource paths.
QStringList Faces();

// A face's bytes. The faces are stored uncompressed, so they are read where
// they lie in the program instead of in a copy.
QByteArray FaceBytes(const QString& face);

// Whether both carried faces hold the character (every printable Latin-1
// character is in them; beyond that, only what the program's texts need).
bool BothFacesHold(QChar character);

} // namespace carried_fonts
