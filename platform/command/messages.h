// What the command interpreter says, in one place.
#pragma once

#include <string_view>

namespace pc::command {

// Fixed texts that code elsewhere prints or joins into longer lines. Each is a view of a string
// literal, which lives as long as the program, so it can be passed on or kept without copying.
// Some are whole messages, while others are fragments whose leading or trailing space separates
// them from a value put beside them. None ends in a line break, so the code that prints a message
// has to end the line itself.
inline constexpr std::string_view MSG_BAD_COMMAND = "Bad command or file name";
inline constexpr std::string_view MSG_INVALID_DRIVE = "Invalid drive specified";
inline constexpr std::string_view MSG_INVALID_DIRECTORY = "Invalid directory";
inline constexpr std::string_view MSG_FILE_NOT_FOUND = "File not found";
inline constexpr std::string_view MSG_PATH_NOT_FOUND = "Path not found";
inline constexpr std::string_view MSG_ACCESS_DENIED = "Access denied";
inline constexpr std::string_view MSG_REQUIRED_PARAMETER = "Required parameter missing";
inline constexpr std::string_view MSG_TOO_MANY_PARAMETERS = "Too many parameters";
inline constexpr std::string_view MSG_INVALID_SWITCH = "Invalid switch";
inline constexpr std::string_view MSG_INVALID_PARAMETER = "Invalid parameter";
inline constexpr std::string_view MSG_SYNTAX_ERROR = "Syntax error";
inline constexpr std::string_view MSG_UNABLE_TO_CREATE_DIRECTORY = "Unable to create directory";
// The break inside the text needs both CR and LF, since on a DOS console LF alone moves down
// without going back to the first column.
inline constexpr std::string_view MSG_CANNOT_REMOVE_DIRECTORY = "Invalid path, not directory,\r\nor directory not empty";
inline constexpr std::string_view MSG_REMOVE_CURRENT_DIRECTORY = "Attempt to remove current directory";
inline constexpr std::string_view MSG_DUPLICATE_OR_NOT_FOUND = "Duplicate file name or file not found";
inline constexpr std::string_view MSG_COPIED_ONTO_ITSELF = "File cannot be copied onto itself";
inline constexpr std::string_view MSG_FILE_CREATION_ERROR = "File creation error";
inline constexpr std::string_view MSG_INSUFFICIENT_SPACE = "Insufficient disk space";
inline constexpr std::string_view MSG_INVALID_FILE_NAME = "Invalid filename or file not found";
// The leading space lets a count go directly in front: "3" gives "3 file(s) copied".
inline constexpr std::string_view MSG_FILES_COPIED = " file(s) copied";
inline constexpr std::string_view MSG_ALL_FILES = "All files in directory will be deleted!";
inline constexpr std::string_view MSG_ARE_YOU_SURE = "Are you sure (Y/N)?";
inline constexpr std::string_view MSG_OUT_OF_ENVIRONMENT = "Out of environment space";
inline constexpr std::string_view MSG_NO_PATH = "No Path";
inline constexpr std::string_view MSG_ECHO_ON = "ECHO is on";
inline constexpr std::string_view MSG_ECHO_OFF = "ECHO is off";
inline constexpr std::string_view MSG_VERSION = "DOS Version ";
// Follows a drive named after MSG_VOLUME: " Volume in drive " and "C" and this give " Volume in
// drive C has no label".
inline constexpr std::string_view MSG_NO_LABEL = " has no label";
inline constexpr std::string_view MSG_VOLUME = " Volume in drive ";
inline constexpr std::string_view MSG_DIRECTORY_OF = " Directory of ";
inline constexpr std::string_view MSG_FILES = " file(s) ";
inline constexpr std::string_view MSG_BYTES = " bytes";
inline constexpr std::string_view MSG_BYTES_FREE = " bytes free";
inline constexpr std::string_view MSG_PRESS_ANY_KEY = "Press any key to continue . . .";
// The parenthesis stays open here, so whatever is printed after this text has to close it.
inline constexpr std::string_view MSG_CONTINUING = "(continuing ";
inline constexpr std::string_view MSG_DRIVE_NO_LONGER_VALID = "Current drive is no longer valid";
inline constexpr std::string_view MSG_HELP_TITLE = "The commands of this command interpreter:";
inline constexpr std::string_view MSG_HELP_DRIVE = "D:       Makes D: the current drive.";
inline constexpr std::string_view MSG_HELP_KEYS =
    "Keys: F3 repeats the last line (F1 a character of it), Esc cancels the line,\r\n"
    "Ctrl+C or Ctrl+Break stops the line or a command.";

// The critical-error question and its parts.
inline constexpr std::string_view MSG_READING = " reading drive ";
// Ends in a space because a drive letter follows; the device forms below end without one.
inline constexpr std::string_view MSG_WRITING = " writing drive ";
inline constexpr std::string_view MSG_READING_DEVICE = " reading device";
inline constexpr std::string_view MSG_WRITING_DEVICE = " writing device";
// The first choice has no comma and the later ones bring their own, so a choice can be left out
// without spoiling the list: "Abort", ", Retry" and ", Fail" join to "Abort, Retry, Fail".
inline constexpr std::string_view MSG_ABORT = "Abort";
inline constexpr std::string_view MSG_RETRY = ", Retry";
inline constexpr std::string_view MSG_IGNORE = ", Ignore";
inline constexpr std::string_view MSG_FAIL = ", Fail";

} // namespace pc::command
