#pragma once

// The ids of the texts of the network windows and the login in the string tables
// res/strings/{de,en,fr,pl,nl}.txt; the ids several subsystems share are in common/StringIds.h.
// The German text is quoted beside each id.

#include "platform/WinTypes.h"

// --- login dialog --------------------------------------------------------------------------------
inline constexpr UINT IDS_LOGIN_TITLE = 4877;           // "Anmeldung"
inline constexpr UINT IDS_LOGIN_RETAIN = 4878;          // "Einstellungen merken"
inline constexpr UINT IDS_LOGIN_AUTOLOGIN = 4879;       // "Autologin"
inline constexpr UINT IDS_LOGIN_BUTTON = 4880;          // "Anmelden"
inline constexpr UINT IDS_LOGIN_LABEL_USERNAME = 4882;  // "Benutzername:"
inline constexpr UINT IDS_LOGIN_LABEL_PASSWORD = 4883;  // "Passwort:"
inline constexpr UINT IDS_LOGIN_LABEL_AGENCY = 4884;    // "Agenturkennung (optional):"

// --- login field names: defaults of the labels the profile may rename ----------------------------
inline constexpr UINT IDS_LOGIN_FIELD_USER = 4449;           // "Benutzer:"
inline constexpr UINT IDS_LOGIN_FIELD_PASSWORD = 4448;       // "Passwort:"
inline constexpr UINT IDS_LOGIN_FIELD_AGENCY = 4447;         // "Agenturkennung:"
inline constexpr UINT IDS_LOGIN_USER_IN_MESSAGE = 4456;      // "Benutzername"
inline constexpr UINT IDS_LOGIN_PASSWORD_IN_MESSAGE = 4445;  // "Passwort"

// --- login sequence: status lines and refusals ---------------------------------------------------
inline constexpr UINT IDS_LOGIN_AUTHENTICATION_FAILED = 4440;   // "Fehler! Authentifizierung fehlgeschlagen"

// --- login answer: the server's numbered errors --------------------------------------------------
inline constexpr UINT IDS_LOGIN_ERROR_NO_SESSION = 4433;           // "Fehler: Es konnte keine Session angelegt werden."
inline constexpr UINT IDS_LOGIN_ERROR_UNKNOWN_LOGIN = 4434;        // "Fehler: Login unbekannt, ..."
inline constexpr UINT IDS_LOGIN_ERROR_SESSION_NOT_FILLED = 4435;   // "Fehler: Ihre Session wurde nicht gefüllt. ..."
inline constexpr UINT IDS_LOGIN_ERROR_TECHNICAL = 4436;            // "Fehler: Es ist ein technisches Problem ..."
inline constexpr UINT IDS_LOGIN_ERROR_SIGNED_IN_ELSEWHERE = 4438;  // "Dieser Berater ist schon an einer anderen ..."
inline constexpr UINT IDS_LOGIN_ERROR_NO_TERMINAL_ID = 4439;       // "Es sind keine TerminalIDs mehr frei."

// --- automatic login window ----------------------------------------------------------------------
inline constexpr UINT IDS_AUTOLOGIN_TITLE = 4887;      // "%APPLICATIONNAME% Identifizierung"
inline constexpr UINT IDS_AUTOLOGIN_LOADING = 4888;    // "Daten werden geladen..."
inline constexpr UINT IDS_AUTOLOGIN_RETRY = 4889;      // "Wiederholen"
inline constexpr UINT IDS_AUTOLOGIN_HELP = 4890;       // "Hilfe"
inline constexpr UINT IDS_AUTOLOGIN_HELP_TEXT = 4103;  // "Bei Problemen mit dem Login ... Tel:%s"

// --- update download -----------------------------------------------------------------------------
inline constexpr UINT IDS_UPDATE_AVAILABLE = 4444;   // "Es steht ein aktuelles Update für ... zur Verfügung. ..."
inline constexpr UINT IDS_UPDATE_PROGRESS = 4731;    // "Update Download: %d von %d (%d%% fertig)"
inline constexpr UINT IDS_UPDATE_FAILED = 4108;      // "Fehler: Beim Download des Updates ..."
inline constexpr UINT IDS_UPDATE_DONE = 4109;        // "Der Download des Updates ist abgeschlossen. ..."
inline constexpr UINT IDS_UPDATE_BY_SYSTEM_PACKAGES = 68770;  // "Updates für %APPLICATIONNAME% kommen ... Paketen des Systems. ..."
inline constexpr UINT IDS_UPDATE_ERROR_BASE = 5123;  // "... ist ein Fehler aufgetreten. ... Service-Hotline:"
inline constexpr UINT IDS_UPDATE_TECHNICAL_PROBLEM = 5124;  // "... ist ein technisches Problem aufgetreten. ..."
inline constexpr UINT IDS_UPDATE_FILE_NO_WRITE_RIGHTS = 4162;    // "... keine Schreibrechte für die Datei (%s) ..."
inline constexpr UINT IDS_UPDATE_FOLDER_NO_WRITE_RIGHTS = 4163;  // "... keine Schreibrechte für das Verzeichnis (%s) ..."
inline constexpr UINT IDS_UPDATE_FILE_READ_ONLY = 4165;          // "... Die Datei (%s) ist schreibgeschützt. ..."
inline constexpr UINT IDS_UPDATE_FOLDER_READ_ONLY = 4166;        // "... Das Verzeichnis (%s) ist schreibgeschützt. ..."

// ---- Proxy password dialog
inline constexpr UINT IDS_PROXY_LOGIN_TITLE = 60110;     // "Proxy-Anmeldung"
inline constexpr UINT IDS_PROXY_LOGIN_PROMPT = 60111;    // "Der Proxyserver verlangt eine Anmeldung. ..."
inline constexpr UINT IDS_PROXY_LOGIN_USERNAME = 60113;  // "Benutzername:"
inline constexpr UINT IDS_PROXY_LOGIN_PASSWORD = 60114;  // "Passwort:"
