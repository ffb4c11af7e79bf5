// The login session: one user, checked against the users file, connected to one data source
// of the standards database (the process's one ODBC connection).
//
// CompleteLogin ends every way of logging in: false only when the user name and password are
// refused (nothing changes then); after a failed connection it answers true with nobody logged
// in, so callers read IsLoggedIn; so it does for a user tied to a data source (Lock Feature
// Database) whose login names another, as a switch to it is refused. A login grants exactly the user's privilege word; a refusal
// grants nothing. SwitchDataSource is the only way to change the data source while logged in;
// its result codes are kSwitch* below and never leave a logged-in session unconnected.
// Messages are message boxes titled "Normwright" unless silent mode is on, when they go to the
// command line through ReportSilentError. QVSDBSILENTCONNECT (CmdDbSilentConnect), a script's
// login, fails the command when it logs nobody in. QVSDBCONNECT over a users file without users
// opens the first user's set-up, but over one whose every line was left out (changed outside
// the User Manager) it fails, saying nobody can log in. Passwords are never shown, printed or
// logged.
// Main thread only.
#pragma once

#include <string>

namespace nw::plugin {

inline constexpr int kSwitchDone = 0;
inline constexpr int kSwitchNotLoggedIn = 1;
inline constexpr int kSwitchLockedDataSource = 2;
inline constexpr int kSwitchUnknownDataSource = 3;
inline constexpr int kSwitchFellBack = 4;
inline constexpr int kSwitchLoggedOut = 5;

// Connects the data source the connection record names; false with the last connection error
// set when the attach fails (no message), or after the no-data-source message.
bool ConnectDataSource();
void DisconnectDatabase();
int SwitchDataSource(std::wstring name);
// The command line's word that the session changed to the data source `name` (a switch the
// user did not choose, made for a drawing's own standard).
void SayDataSourceChanged(const std::wstring& name);
bool CompleteLogin();

// The texts silent mode does not show (never a secret): printed on the command line.
void ReportSilentError(const std::wstring& message, int code);

// USERS2 of the current document ("NORMWRIGHTLOGIN" while logged in), or of every open one;
// a refused set prints "\n Error settings USERS2 system variable \n".
void SetLoginVariable();
void SetLoginVariableInEveryDocument();

// The command handlers.
void CmdDbConnect();
void CmdDbSilentConnect();
void CmdDbDisconnect();
void CmdQuit();

}  // namespace nw::plugin
