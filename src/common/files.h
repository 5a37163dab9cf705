#pragma once
// File names and folders, shell file operations, facts about the computer
// (name, printers), and starting other programs: the PDF reader for the user
// guide, the spreadsheet program for exported lists and a mail to the maker.
// Paths may be written with "\" as the tables and settings store them, or
// with "/" as this machine does; both separate folders. Placing windows, the
// help window and the register window's start are the window layer's
// (controls/windowhelpers.h).
#include <QString>

class QWidget;

// The leading part of the path up to and including its last "\", "/" or
// ":"; empty when there is none.
QString EXTRACTFILEPATH(const QString &path);
// The part after the last "\", "/" or ":" (the whole path when there is
// none), at most 50 characters, blanks trimmed from both ends.
QString EXTRACTFILENAME(const QString &path);
// Splits the path into drive ("C:" or empty), folder (ending with its
// separator), name and extension (with its dot); returns the name. Parts
// are returned whole, however long.
QString MYSPLITPATH(const QString &path, QString &drive, QString &folder, QString &name,
                    QString &extension);
// Name and extension joined.
QString GETFILENAME(const QString &path);
// True when the path names an existing folder (found without regard to case).
bool ISDIR2(const QString &path);

// Moves a file or folder (with everything in it) to the trash without
// asking; where the trash cannot take it, it is deleted. True when it is gone.
bool FWINDELETE(const QString &path);
// Copies a file, or a folder with everything in it, to the target; into the
// target when that is an existing folder. Files already at the target are
// replaced. True when everything was copied. No message is shown.
bool MYSHFILECOPY(const QString &source, const QString &target);

// The computer's name.
QString GETPCNAME();
// True: this platform behaves as the NT family did (one print system that
// lists local and connected printers alike).
bool MC_ISWINDOWSNT();
// Every installed printer, each followed by "|", then the fixed device list
// "USBPOS:|USBPOLE:|LPT1:|LPT2:|LPT3:|COM1:|...|COM9:|COM0:". With no
// printer: "No printers detected. ..." (stop box, "ERROR") and a single blank.
QString GETALLPRINTERS();

// Starts a PDF reader on the file: a reader found on PATH, then the desktop's
// opener, then the reader saved under [Docs] "Acrobat", then one the user
// locates with the file chooser (common/filechooser.h), saved under [Docs]
// "Acrobat" once it started.
void LOADACROBAT(QWidget *owner, const QString &pdfFile);
// Starts the spreadsheet program on the file: one found on PATH, then the
// desktop's opener.
void LOADEXCEL(const QString &file);

// Opens a new mail to the maker's sales address ([Support] "Sales Mail",
// "sales@tolvane.example" when not set) when the display name is the
// product's own name.
void FEEDBACKMAIL();
// Opens a new mail to the maker's mailbox held under [Support] `key` of the
// station settings (`defaultAddress` when not set), only when the display
// name is the product's own name.
void openMakerMailbox(const QString &key, const QString &defaultAddress);
// Starts a new mail to `address` (blanks around it dropped) in the mail
// program. The address is only the path of the mailto link: text in it
// cannot add headers or attachments. False for a blank address or when no
// mail program took it.
bool openMailAddress(const QString &address);
// Opens a web address (blanks around it dropped) in the browser: an http or
// https address as it is, one without a scheme ("www.example.com") as http.
// Any other scheme (a file path, "file:", "javascript:") is not opened.
// False for a blank or refused address.
bool openWebAddress(const QString &address);
// A [Support] value of the station settings: the maker's addresses and the
// like; `defaultValue` when it is not set.
QString supportSetting(const QString &key, const QString &defaultValue);
