/*
 * Lets the user settle how a delimited file is read, starting from a detector's guess and showing
 * the first rows as they would come out. FOptions is the state everything passes through:
 * ShowOptions and ShowFields fill the controls from it, and ReadControls takes it back from them.
 * Each change by the user goes through ChoiceMade, which marks the choice in FMade, reads the
 * controls, then asks for a new proposal around the marked choices or just relists the fields, and
 * ends with ShowPreview. Controls are refilled with their signals blocked, since a signal would
 * count as a choice of the user's.
 */
#include "demo1/TCsvImportDialog.h"

#include "demo1/CsvPreviewTable.h"
#include "log/CsvPreview.h"
#include "platform/Exception.h"
#include "shared/CsvFieldNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The choices of the drop-down lists, in their order: the value, the text shown.
template<typename T> struct TChoice
{
    T Value;
    const char *Text;
};
// A row's place is also its index in the combo box: AddChoices adds the rows in this order, and
// IndexOf and ChosenValue translate by position. Rows can be added or moved here without touching
// other code.
constexpr std::array<TChoice<char>, 5> SeparatorChoices {{
    {',', "Comma ,"},
    {';', "Semicolon ;"},
    {'\t', "Tab"},
    {'|', "Bar |"},
    {' ', "Spaces"},
}};
constexpr std::array<TChoice<char>, 2> DecimalChoices {{
    {'.', "Point ."},
    {',', "Comma ,"},
}};
constexpr std::array<TChoice<TTimeFormat>, 8> FormatChoices {{
    {TTimeFormat::Iso, "ISO 8601 (2024-05-01T08:00:00)"},
    {TTimeFormat::Days, "Days since 1899-12-30"},
    {TTimeFormat::UnixS, "Unix time, seconds"},
    {TTimeFormat::UnixMs, "Unix time, milliseconds"},
    {TTimeFormat::UnixUs, "Unix time, microseconds"},
    {TTimeFormat::UnixNs, "Unix time, nanoseconds"},
    {TTimeFormat::ElapsedS, "Seconds since a start"},
    {TTimeFormat::Pattern, "Pattern"},
}};

// The index of the row of List whose value is Wanted (0 when none is).
template<typename T, std::size_t N> int IndexOf(const std::array<TChoice<T>, N> &List, T Wanted)
{
    const auto at = std::find_if(List.begin(), List.end(),
                                 [&](const TChoice<T> &c) { return c.Value == Wanted; });
    // A value missing from the list shows as row 0, and the next ReadControls then takes row 0's
    // value into the options.
    return at == List.end() ? 0 : static_cast<int>(at - List.begin());
}

// The texts of List into Box.
template<typename T, std::size_t N>
void AddChoices(QComboBox *Box, const std::array<TChoice<T>, N> &List)
{
    for (const TChoice<T> &c : List)
        Box->addItem(QString::fromLatin1(c.Text));
}

// The value of List's row that Box shows.
template<typename T, std::size_t N>
T ChosenValue(const QComboBox *Box, const std::array<TChoice<T>, N> &List)
{
    // at() throws for an index of -1, which becomes a huge number in the cast. A box filled by
    // AddChoices has a row selected from its first item on.
    return List.at(static_cast<std::size_t>(Box->currentIndex())).Value;
}

// Day numbers and the times the start field shows, as written (UTC: no daylight saving).
const QDateTime DayZero(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);

QDateTime DateTimeOfDays(TDateTime Days)
{
    // 1.5 days is 129600000 ms, which gives 1899-12-31 12:00. Rounding matters because most times
    // have no exact binary fraction of a day; cutting off could lose a millisecond.
    return DayZero.addMSecs(std::llround(Days * 86400000.0));
}

TDateTime DaysOfDateTime(const QDateTime &Time)
{
    // The inverse of DateTimeOfDays: 129600000 ms after DayZero gives 1.5.
    return static_cast<TDateTime>(DayZero.msecsTo(Time)) / 86400000.0;
}

// The light red of a rejected cell, under which black text stays readable.
const QColor RejectedColour(255, 170, 170);

QString FieldText(int Index, const QString &Name)
{
    // Fields are counted from 1 on screen and from 0 in the options. The name is put in last, so a
    // "%1" inside it stays as it is.
    return QStringLiteral("%1: %2").arg(Index + 1).arg(Name);
}

} // namespace

// Members are initialised in the order the class declares them, so FHead is filled before Detect
// reads it, and FProposal before FOptions copies from it. Detect must be given FHead, as Head has
// been moved from by then.
TCsvImportDialog::TCsvImportDialog(const QString &FileName, std::string Head, QWidget *Parent)
    : QDialog(Parent)
    , FFileName(FileName)
    , FHead(std::move(Head))
    , FProposal(TCsvDetector::Detect(FHead))
    , FOptions(FProposal.Options)
{
    setWindowTitle(QStringLiteral("Import CSV - ") + QFileInfo(FileName).fileName());
    auto *column = new QVBoxLayout(this);
    lblConfidence = new QLabel(this);
    QFont bold = lblConfidence->font();
    bold.setBold(true);
    lblConfidence->setFont(bold);
    lblNotes = new QLabel(this);
    lblNotes->setWordWrap(true);
    ShowProposal();
    column->addWidget(lblConfidence);
    column->addWidget(lblNotes);
    column->addWidget(CreateChoices());
    column->addWidget(new QLabel(QStringLiteral("The first rows as they will be read:"), this));
    twPreview = new QTableWidget(this);
    twPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twPreview->verticalHeader()->hide();
    twPreview->verticalHeader()->setDefaultSectionSize(twPreview->fontMetrics().height() + 6);
    column->addWidget(twPreview, 1);
    lblProblem = new QLabel(this);
    lblProblem->setWordWrap(true);
    lblProblem->setStyleSheet(QStringLiteral("color: #b00000"));
    column->addWidget(lblProblem);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    column->addWidget(Buttons);
    resize(900, 700);

    // The controls are filled before their signals are connected, so nothing shown at the start is
    // marked as the user's. ShowPreview comes last because it needs the table, the problem label
    // and the OK button.
    ShowOptions();
    AssignEvents();
    ShowPreview();
}

// Creates the controls with their fixed lists and ranges only; the values come from ShowOptions,
// and the field lists from ShowFields.
QWidget *TCsvImportDialog::CreateChoices()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *how = new QGroupBox(QStringLiteral("How to read the file"), row);
    auto *grid = new QGridLayout(how);
    cbSeparator = new QComboBox(how);
    AddChoices(cbSeparator, SeparatorChoices);
    cbDecimal = new QComboBox(how);
    AddChoices(cbDecimal, DecimalChoices);
    cbQuoting = new QCheckBox(QStringLiteral("Quoted fields (\"...\")"), how);
    seSkip = new QSpinBox(how);
    // A spin box stops at 99 by default, which would cut a larger proposed number of lines.
    seSkip->setRange(0, 1000000);
    cbHeader = new QCheckBox(QStringLiteral("Header row (names)"), how);
    cbUnits = new QCheckBox(QStringLiteral("Units row after it"), how);
    cbTimeColumn = new QComboBox(how);
    cbDateColumn = new QComboBox(how);
    cbTimeFormat = new QComboBox(how);
    AddChoices(cbTimeFormat, FormatChoices);
    edPattern = new QLineEdit(how);
    edPattern->setPlaceholderText(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    edStart = new QDateTimeEdit(how);
    // Must agree with DayZero, which is UTC too; a local time here would shift the start by the
    // zone's offset.
    edStart->setTimeSpec(Qt::UTC);
    edStart->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    const auto label
        = [how](const char *Text) { return new QLabel(QString::fromLatin1(Text), how); };
    grid->addWidget(label("Separator"), 0, 0);
    grid->addWidget(cbSeparator, 0, 1);
    grid->addWidget(label("Decimal mark"), 0, 2);
    grid->addWidget(cbDecimal, 0, 3);
    grid->addWidget(label("Lines to skip"), 1, 0);
    grid->addWidget(seSkip, 1, 1);
    grid->addWidget(cbQuoting, 1, 2, 1, 2);
    grid->addWidget(cbHeader, 2, 0, 1, 2);
    grid->addWidget(cbUnits, 2, 2, 1, 2);
    grid->addWidget(label("Time column"), 3, 0);
    grid->addWidget(cbTimeColumn, 3, 1);
    grid->addWidget(label("Date column"), 3, 2);
    grid->addWidget(cbDateColumn, 3, 3);
    grid->addWidget(label("Time format"), 4, 0);
    grid->addWidget(cbTimeFormat, 4, 1);
    grid->addWidget(label("Pattern"), 4, 2);
    grid->addWidget(edPattern, 4, 3);
    grid->addWidget(label("Start (elapsed)"), 5, 2);
    grid->addWidget(edStart, 5, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(how, 3);

    auto *read = new QGroupBox(QStringLiteral("Columns to read"), row);
    auto *list = new QVBoxLayout(read);
    lwColumns = new QListWidget(read);
    list->addWidget(lwColumns);
    layout->addWidget(read, 1);
    return row;
}

void TCsvImportDialog::AssignEvents()
{
    // Makes a slot for one choice that drops the signal's own argument, so that signals of
    // different types all end in ChoiceMade, which reads the new values from the controls.
    const auto made = [this](TChoice Which) { return [this, Which] { ChoiceMade(Which); }; };
    connect(cbSeparator, &QComboBox::currentIndexChanged, this, made(chSeparator));
    connect(cbDecimal, &QComboBox::currentIndexChanged, this, made(chDecimal));
    connect(cbQuoting, &QCheckBox::toggled, this, made(chQuoting));
    connect(seSkip, &QSpinBox::valueChanged, this, made(chSkip));
    connect(cbHeader, &QCheckBox::toggled, this, made(chHeader));
    connect(cbUnits, &QCheckBox::toggled, this, made(chUnits));
    connect(cbTimeColumn, &QComboBox::currentIndexChanged, this, made(chTimeColumn));
    connect(cbDateColumn, &QComboBox::currentIndexChanged, this, made(chDateColumn));
    connect(cbTimeFormat, &QComboBox::currentIndexChanged, this, made(chTimeFormat));
    // Typing a pattern counts as choosing the time format, because Fixed hands over the format and
    // its pattern as a pair.
    connect(edPattern, &QLineEdit::textChanged, this, made(chTimeFormat));
    connect(edStart, &QDateTimeEdit::dateTimeChanged, this, made(chOther));
    connect(lwColumns, &QListWidget::itemChanged, this, made(chColumns));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TCsvImportDialog::ShowProposal()
{
    lblConfidence->setText(QStringLiteral("Proposed for %1: %2 % sure%3")
                               .arg(QFileInfo(FFileName).fileName())
                               .arg(FProposal.Confidence)
                               .arg(FProposal.HasTime()
                                        ? QString()
                                        : QStringLiteral(" (no time field found: choose one)")));
    lblNotes->setText(FProposal.Notes.join(u'\n'));
}

void TCsvImportDialog::ShowOptions()
{
    // The blockers hold until the function returns. Without them each setter below could call
    // ChoiceMade, which would mark the detector's value as the user's and come back here through
    // Propose. The three field lists are blocked in ShowFields.
    const QSignalBlocker b1(cbSeparator), b2(cbDecimal), b3(cbQuoting), b4(seSkip), b5(cbHeader),
        b6(cbUnits), b7(cbTimeFormat), b8(edPattern), b9(edStart);
    cbSeparator->setCurrentIndex(IndexOf(SeparatorChoices, FOptions.Separator));
    cbDecimal->setCurrentIndex(IndexOf(DecimalChoices, FOptions.DecimalMark));
    cbQuoting->setChecked(FOptions.Quoting);
    seSkip->setValue(FOptions.SkipLines);
    cbHeader->setChecked(FOptions.HeaderRow);
    cbUnits->setChecked(FOptions.UnitsRow);
    cbTimeFormat->setCurrentIndex(IndexOf(FormatChoices, FOptions.TimeFormat));
    edPattern->setText(FOptions.TimePattern);
    edStart->setDateTime(DateTimeOfDays(FOptions.ElapsedStart));
    ShowFields();
}

void TCsvImportDialog::ShowFields()
{
    const QStringList names = CsvFieldNames(FHead, FOptions);
    const int count = static_cast<int>(names.size());
    // The options may come from another split of the file, so the column numbers are fitted to the
    // fields there are now. With 3 fields, time column 5 becomes 2; with no fields it becomes 0.
    FOptions.TimeColumn = std::clamp(FOptions.TimeColumn, 0, std::max(count - 1, 0));
    if (FOptions.DateColumn >= count)
        FOptions.DateColumn = -1;
    // An empty Columns means that every field is read. If nothing is left here, as with {4, 5} and
    // 3 fields, all fields but the time's and date's are therefore checked below.
    std::erase_if(FOptions.Columns, [&](int c) {
        return c >= count || c == FOptions.TimeColumn || c == FOptions.DateColumn;
    });

    // Clearing and refilling the lists moves their current index and changes items, which would
    // otherwise arrive as choices of the user.
    const QSignalBlocker b1(cbTimeColumn), b2(cbDateColumn), b3(lwColumns);
    cbTimeColumn->clear();
    cbDateColumn->clear();
    lwColumns->clear();
    cbDateColumn->addItem(QStringLiteral("none"));
    for (int i = 0; i < count; ++i) {
        const QString text = FieldText(i, names[i]);
        cbTimeColumn->addItem(text);
        cbDateColumn->addItem(text);
        auto *item = new QListWidgetItem(text, lwColumns);
        const bool time = i == FOptions.TimeColumn || i == FOptions.DateColumn;
        const bool read = !time
            && (FOptions.Columns.empty()
                || std::find(FOptions.Columns.begin(), FOptions.Columns.end(), i)
                    != FOptions.Columns.end());
        // The time and date fields are greyed out as well as unchecked. ReadControls relies on the
        // disabled state to tell a field that has just stopped being the time's from one the user
        // unchecked.
        item->setFlags(time ? Qt::ItemIsUserCheckable
                            : Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(read ? Qt::Checked : Qt::Unchecked);
    }
    cbTimeColumn->setCurrentIndex(FOptions.TimeColumn);
    // Item 0 is "none", so field n stands at n + 1, and -1 selects "none".
    cbDateColumn->setCurrentIndex(FOptions.DateColumn + 1);
}

void TCsvImportDialog::ChoiceMade(TChoice Which)
{
    // Marked before Propose runs, so that Fixed already counts this choice among those to keep.
    FMade.set(Which);
    // Has to come before both branches: they refill controls from FOptions, and a change not yet
    // read would be overwritten by the old value.
    ReadControls();
    // Rests on the order of the enum: the values up to chHeader are the ones that alter the split
    // into fields.
    if (Which <= chHeader)
        Propose(Which);
    else
        ShowFields(); // the fields follow the units row and the time's
    ShowPreview();
}

// Collects the choices the detector has to keep. A member left unset is one it may decide itself.
TCsvFixed TCsvImportDialog::Fixed(TChoice Changed) const
{
    const TCsvOptions &o = FOptions;
    // When the lines to skip change, the header is held for this one call without being marked in
    // FMade. A later change of separator lets the detector decide the header again, unless the
    // user has set it.
    const auto made
        = [&](TChoice c) { return FMade.test(c) || (c == chHeader && Changed == chSkip); };
    TCsvFixed f;
    if (made(chSeparator))
        f.Separator = o.Separator;
    if (made(chQuoting))
        f.Quoting = o.Quoting;
    if (made(chDecimal))
        f.DecimalMark = o.DecimalMark;
    if (made(chSkip))
        f.SkipLines = o.SkipLines;
    if (made(chHeader))
        f.HeaderRow = o.HeaderRow;
    if (made(chUnits))
        f.UnitsRow = o.UnitsRow;
    if (made(chTimeColumn))
        f.TimeColumn = o.TimeColumn;
    if (made(chDateColumn))
        f.DateColumn = o.DateColumn;
    if (made(chTimeFormat)) {
        f.TimeFormat = o.TimeFormat;
        f.TimePattern = o.TimePattern;
    }
    return f;
}

void TCsvImportDialog::Propose(TChoice Changed)
{
    // Kept because the proposal replaces FOptions as a whole. The start time and the columns are
    // not among the values Fixed passes on, so they are carried over by hand.
    const TCsvOptions made = FOptions;
    FProposal = TCsvDetector::Detect(FHead, Fixed(Changed));
    FOptions = FProposal.Options;
    FOptions.ElapsedStart = made.ElapsedStart;
    // The columns are kept by number; ShowFields, called from ShowOptions, then drops those the
    // new split no longer has.
    if (FMade.test(chColumns))
        FOptions.Columns = made.Columns;
    ShowProposal();
    ShowOptions();
}

void TCsvImportDialog::ReadControls()
{
    TCsvOptions &o = FOptions;
    o.Separator = ChosenValue(cbSeparator, SeparatorChoices);
    o.DecimalMark = ChosenValue(cbDecimal, DecimalChoices);
    o.Quoting = cbQuoting->isChecked();
    o.SkipLines = seSkip->value();
    o.HeaderRow = cbHeader->isChecked();
    o.UnitsRow = cbUnits->isChecked();
    o.TimeFormat = ChosenValue(cbTimeFormat, FormatChoices);
    o.TimePattern = edPattern->text();
    o.ElapsedStart = DaysOfDateTime(edStart->dateTime());
    // A box without items has index -1, which is taken as field 0.
    o.TimeColumn = std::max(cbTimeColumn->currentIndex(), 0);
    // Undoes the shift for "none": item 0 gives -1, item 3 gives field 2.
    o.DateColumn = cbDateColumn->currentIndex() - 1;
    // If the user unchecks the last column, this stays empty and Columns keeps its old value, from
    // which ShowFields checks the box again.
    std::vector<int> read;
    // Counts the fields that could be read, to recognise when all of them are. With five fields,
    // time in field 0 and no date, four are readable; if all four are checked, Columns is stored
    // empty, which also covers fields that a later split adds.
    int readable = 0;
    for (int i = 0; i < lwColumns->count(); ++i) {
        const QListWidgetItem *item = lwColumns->item(i);
        // Tested against the columns just read from the boxes, while the items still show the
        // state before the change.
        if (i == o.TimeColumn || i == o.DateColumn)
            continue;
        ++readable;
        // A field that was the time's until this change is read again.
        if (item->checkState() == Qt::Checked || !(item->flags() & Qt::ItemIsEnabled))
            read.push_back(i);
    }
    // The last column read stays checked: a log needs one.
    if (!read.empty())
        o.Columns = static_cast<int>(read.size()) == readable ? std::vector<int> {} : read;
}

void TCsvImportDialog::ShowPreview()
{
    ++FPreviewCount;
    // The pattern and the start each serve one time format and are greyed out for the others.
    edPattern->setEnabled(FOptions.TimeFormat == TTimeFormat::Pattern);
    edStart->setEnabled(FOptions.TimeFormat == TTimeFormat::ElapsedS);
    TCsvPreview preview;
    // A failure becomes the problem text instead of leaving the dialog; the table below is then
    // built from whatever preview holds.
    try {
        preview = PreviewCsv(FHead, FOptions);
    } catch (const Exception &e) {
        preview.Error = e.Message();
    }
    // Having nothing to read but the time also counts as a problem, so OK stays disabled. An error
    // already found keeps its own text.
    if (preview.Error.isEmpty() && preview.Columns.empty())
        preview.Error = QStringLiteral("The file has no column to read besides the time.");
    FProblem = preview.Error;
    lblProblem->setText(FProblem);
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(FProblem.isEmpty());

    const TCsvPreviewTable table = CsvPreviewTable(preview, FOptions);
    // clear() removes the items and header texts but not the rows and columns, so both counts are
    // set again for the new table.
    twPreview->clear();
    twPreview->setColumnCount(static_cast<int>(table.Headers.size()));
    twPreview->setHorizontalHeaderLabels(table.Headers);
    twPreview->setRowCount(static_cast<int>(table.Rows.size()));
    for (int r = 0; r < static_cast<int>(table.Rows.size()); ++r) {
        const auto &cells = table.Rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            const TPreviewCell &cell = cells[static_cast<std::size_t>(c)];
            auto *item = new QTableWidgetItem(cell.Text);
            if (!cell.Problem.isEmpty()) {
                item->setBackground(RejectedColour);
                // Set explicitly because a dark theme's light text would be hard to read on the
                // light red.
                item->setForeground(Qt::black);
                item->setToolTip(cell.Problem);
            }
            if (c != 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes over the item and deletes it at the next clear().
            twPreview->setItem(r, c, item);
        }
    }
    twPreview->resizeColumnsToContents();
}
