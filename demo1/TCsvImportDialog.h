#pragma once
// The viewer's dialog for a delimited log: the detector's proposal for the file, how sure it is
// and why, every choice of how to read the file, and a preview of the first rows as the import
// would read them, redone on every change. OK takes the choices (Options()).
//
// A change of the separator, quoting, decimal mark, lines to skip or header asks the detector
// anew, around every choice the user has made so far: those stay as set, the others follow its
// new proposal (a new separator gives new fields, and the time is found among them). Changing
// the lines to skip leaves the header as it is, the two together placing the data's start.
//
// Controls are public under their names, so that a test drives the dialog as a user would.

#include "log/CsvDetector.h"
#include "log/CsvOptions.h"

#include <QDialog>
#include <QString>

#include <bitset>
#include <string>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTableWidget;
class QWidget;

class TCsvImportDialog : public QDialog
{
    Q_OBJECT

public:
    // The dialog for FileName, whose first bytes are Head, showing the detector's proposal.
    TCsvImportDialog(const QString &FileName, std::string Head, QWidget *Parent = nullptr);

    // The detector's latest proposal: for the file, then around the user's choices.
    const TCsvProposal &Proposal() const { return FProposal; }
    // The choices shown.
    const TCsvOptions &Options() const { return FOptions; }
    // Why the choices do not fit the file (OK is disabled then), or empty.
    const QString &Problem() const { return FProblem; }
    // How many times the preview was made (once at the start, then once per change).
    int PreviewCount() const { return FPreviewCount; }

    QLabel *lblConfidence;
    QLabel *lblNotes;
    QComboBox *cbSeparator;
    QCheckBox *cbQuoting;
    QComboBox *cbDecimal;
    QSpinBox *seSkip;
    QCheckBox *cbHeader;
    QCheckBox *cbUnits;
    QComboBox *cbTimeColumn;
    QComboBox *cbDateColumn; // item 0: none
    QComboBox *cbTimeFormat;
    QLineEdit *edPattern;   // for a typed pattern
    QDateTimeEdit *edStart; // the time of 0 s, for elapsed seconds (UTC as written)
    QListWidget *lwColumns; // every field; the checked ones are read
    QTableWidget *twPreview;
    QLabel *lblProblem;
    QDialogButtonBox *Buttons;

private:
    // The choices a user can make, in the order of TCsvFixed; the first five (up to chHeader)
    // decide how the file splits into fields, and a change of one of them asks for a proposal.
    enum TChoice {
        chSeparator,
        chQuoting,
        chDecimal,
        chSkip,
        chHeader,
        chUnits,
        chTimeColumn,
        chDateColumn,
        chTimeFormat,
        chColumns,
        chOther, // the start of elapsed seconds: no part of a proposal
        chCount
    };

    QWidget *CreateChoices();
    void AssignEvents();
    void ShowProposal();            // how sure the detector is, and why
    void ShowOptions();             // the controls from FOptions
    void ShowFields();              // the field lists (time, date, columns) from the file's fields
    void ChoiceMade(TChoice Which); // FOptions from the controls, a new proposal, the preview
    void ReadControls();
    TCsvFixed Fixed(TChoice Changed) const;
    void Propose(TChoice Changed);
    void ShowPreview();

    QString FFileName;
    std::string FHead;
    std::bitset<chCount> FMade; // the choices the user has made
    TCsvProposal FProposal;
    TCsvOptions FOptions;
    QString FProblem;
    int FPreviewCount = 0;
};
