#pragma once

class QCoreApplication;

// The program's texts in the user's language: the best match for the
// session's languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) among the
// translations built into the program, and with it Qt's own translations for
// what Qt draws itself (the edit menu, the command line's usage), where the
// system has them. An English or C session loads nothing; a language
// without a translation shows English, all of it. Numbers keep following
// the regional settings on their own.
namespace translations {

void Load(QCoreApplication& application);

} // namespace translations
