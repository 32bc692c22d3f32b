// `--home`: the platform's per-user folder for the game's files becomes the working folder,
// made on first use, before anything is read. The table, settings.ini and replays/ are
// relative names, so all of them follow it. Without the flag the working folder is the one
// the game was started in.
#pragma once

#include <filesystem>
#include <string>

// Linux and other POSIX systems: $XDG_DATA_HOME/quorix, or ~/.local/share/quorix where
// XDG_DATA_HOME is unset, empty or relative (the base-directory rules); the folder is made
// with mode 700, any missing parents with the usual modes. Windows: %APPDATA%\Quorix (the
// roaming application-data folder). False, with one line saying why, when the folder cannot
// be found, made or entered.
bool enterHomeFolder(std::string& error);

// The POSIX folder from the two variables' values (null for an unset one); empty when
// neither gives an absolute folder.
std::filesystem::path posixHomeFolder(const char* xdgDataHome, const char* home);
