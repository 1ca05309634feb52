/*
 * Builds the preview window of a names import from a finished plan: one table of the lines that
 * can be taken, one of the lines refused with their reasons, and OK and Cancel. TNamesChangesModel
 * and TNamesRefusedModel read the plan by reference and never change it, so the plan must outlive
 * the window and stay unchanged while it is open. RefusalReasonText turns each refused row into a
 * sentence in the interface language; the refused model builds those sentences once, when it is
 * constructed. Ask runs the window modally unless a test has set an answer through
 * SetNextAnswerForTests.
 */
#include "ui/main/FormNamesImport.h"

#include "localisation/Localisation.h"
#include "localisation/TLConstant.h"
#include "ui/widgets/ButtonBand.h"
#include "ui/widgets/KeyboardAccess.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/ListTable.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/ModalWindows.h"
#include "ui/widgets/PaletteColours.h"
#include "ui/widgets/QtText.h"

#include <QBrush>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace nomenta {

namespace {

// The one pending test answer; Ask empties it before calling it, so each answer set serves a
// single Ask.
std::function<int(TfrmNamesImport&)> NextAnswer;

// Passes the byte count explicitly, so the conversion neither stops at an embedded NUL byte nor
// reads past the string's end.
QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// Each reason has its own text; the braced list gives, in order, the values for the [...] markers
// in that text, such as the field count actually found or the category as written in the file.
QString RefusalReasonText(const TLocalisation& l, const TRefusedNamesRow& row) {
    using namespace TLConstant;
    switch (row.Reason) {
    case TNamesRefusal::FieldCount:
        return FillMarkers(LangText(l, RefusedFieldCount, u"Expected 3 fields, found [...]"),
                           {QString::number(row.FieldCount)});
    case TNamesRefusal::UnknownCategory:
        return FillMarkers(LangText(l, RefusedUnknownCategory, u"Unknown category \"[...]\""), {Utf8(row.Category)});
    case TNamesRefusal::OtherFamily:
        return FillMarkers(LangText(l, RefusedOtherFamily, u"[...] is not a category of the [...] panel type"),
                           {Utf8(row.Category), Utf8(std::string(PanelFamilyName(row.Family)))});
    case TNamesRefusal::NoSuchLabel:
        return FillMarkers(LangText(l, RefusedNoSuchLabel, u"No label [...] in [...]"),
                           {Utf8(row.Number), Utf8(row.Category)});
    case TNamesRefusal::NotUtf8:
        return LangText(l, RefusedNotUtf8, u"The name is not UTF-8 text");
    case TNamesRefusal::NameTooLong:
        return FillMarkers(LangText(l, RefusedTooLong, u"The name is longer than [...] characters"),
                           {QString::number(row.MaxLength)});
    case TNamesRefusal::ControlCharacter:
        return FillMarkers(LangText(l, RefusedControlCharacter, u"The name holds a control character ([...])"),
                           {Utf8(CharacterCode(row.Character))});
    }
    // Reached only if Reason holds a value that none of the cases names; such a row shows an empty
    // reason.
    return {};
}

// ---------------------------------------------------------------------------------
// Changes

TNamesChangesModel::TNamesChangesModel(const TLocalisation& localisation, const TNamesImportPlan& plan, QObject* parent)
    : TNameListModel(localisation,
                     {LangText(localisation, TLConstant::ColumnOldName, u"Old Name"),
                      LangText(localisation, TLConstant::ColumnNewName, u"New Name")},
                     parent),
      plan_(plan) {}

// A flat table: only the invisible root has rows, one per change in the plan.
int TNamesChangesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(plan_.Changes.size());
}

QVariant TNamesChangesModel::data(const QModelIndex& index, int role) const {
    // Guards against an index from a stale view or a row past the end before the plan's vector is
    // indexed.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TNamesChange& change = plan_.Changes[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColumnCategory:
            return CategoryText(change.Category);
        case ColumnNumber:
            // The category and number columns come before the two name columns added here, whose
            // numbers start at 2.
            return change.Number;
        case ColumnOldName:
            return QString::fromStdU16String(change.OldName);
        case ColumnNewName:
            return QString::fromStdU16String(change.NewName);
        default:
            return {};
        }
    case Qt::ForegroundRole:
        // A line that leaves the name as it is only marks the label done.
        if (!change.NameChanges())
            return QBrush(QPalette().color(QPalette::Disabled, QPalette::Text));
        // Rows whose name changes keep the view's normal text colour.
        return {};
    default:
        // Roles other than display and foreground go to LookOf, which is told whether the column
        // holds a name.
        return LookOf(index.column(), role, index.column() == ColumnOldName || index.column() == ColumnNewName);
    }
}

// ---------------------------------------------------------------------------------
// Refused lines

TNamesRefusedModel::TNamesRefusedModel(const TLocalisation& localisation, const TNamesImportPlan& plan, QObject* parent)
    : QAbstractTableModel(parent), plan_(plan) {
    // A spreadsheet is counted in rows, a text file in lines, so the first header follows the file
    // kind.
    headers_[ColumnLine] = plan.Kind == TNamesFileKind::Xlsx ? LangText(localisation, TLConstant::ColumnRow, u"Row")
                                                             : LangText(localisation, TLConstant::ColumnLine, u"Line");
    headers_[ColumnReason] = LangText(localisation, TLConstant::ColumnReason, u"Reason");
    // The reasons are built once, in the plan's order, so reasons_[i] always belongs to
    // plan_.Refused[i].
    reasons_.reserve(plan.Refused.size());
    for (const TRefusedNamesRow& row : plan.Refused)
        reasons_.push_back(RefusalReasonText(localisation, row));
}

int TNamesRefusedModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(plan_.Refused.size());
}

int TNamesRefusedModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TNamesRefusedModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (role == Qt::DisplayRole)
        return index.column() == ColumnLine ? QVariant(qulonglong(plan_.Refused[row].Line)) : QVariant(reasons_[row]);
    if (role == Qt::TextAlignmentRole && index.column() == ColumnLine)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TNamesRefusedModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display headers inside the column range come from headers_; vertical headers
    // and any other section use Qt's defaults.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ---------------------------------------------------------------------------------
// The window

TfrmNamesImport::TfrmNamesImport(const TLocalisation& localisation, const TNamesImportPlan& plan,
                                 const QString& fileName, QWidget* parent)
    : QDialog(parent) {
    using namespace TLConstant;
    setObjectName(QStringLiteral("frmNamesImport"));
    // Only the file's own name is shown, without its folder: "C:/lists/names.csv" gives "Import
    // Names - names.csv".
    setWindowTitle(LangText(localisation, ImportNamesCaption, u"Import Names") + QStringLiteral(" - ") +
                   QFileInfo(fileName).fileName());
    // Leaves only the title and close button, with no minimise, maximise or help buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* changesText = new QLabel(this);
    changesText->setObjectName(QStringLiteral("lblChanges"));
    changesText->setTextFormat(Qt::PlainText);
    changesText->setWordWrap(true);
    // Two counts are shown because a line can be importable yet keep its name: with five lines
    // taken, two of which keep the name they already have, the label reads 5 and 3.
    changesText->setText(FillMarkers(
        LangText(localisation, NamesChangeSummary, u"Lines that can be imported: [...]; names that change: [...]."),
        {QString::number(plan.Changes.size()), QString::number(plan.NameChangeCount())}));
    auto* changes = CreateListTable(this, "tblChanges", new TNamesChangesModel(localisation, plan, this));
    // The table is announced by the same sentence as its label, counts included.
    changes->setAccessibleName(changesText->text());

    auto* refusedText = new QLabel(this);
    refusedText->setObjectName(QStringLiteral("lblRefused"));
    refusedText->setTextFormat(Qt::PlainText);
    refusedText->setWordWrap(true);
    refusedText->setText(
        FillMarkers(LangText(localisation, NamesRefusedSummary, u"Lines refused, which will not be imported: [...]"),
                    {QString::number(plan.Refused.size())}));
    auto* refused = CreateListTable(this, "tblRefused", new TNamesRefusedModel(localisation, plan, this));
    refused->setAccessibleName(refusedText->text());
    // A refusal is something to act on: it reads in the error colour.
    SetTextColour(*refusedText, QColor(0xB0, 0x20, 0x20));
    // With nothing refused, the label and table are hidden and the window is made shorter below.
    refusedText->setVisible(!plan.Refused.empty());
    refused->setVisible(!plan.Refused.empty());

    // The second argument gives one mnemonic letter per caption, O for OK and C for Cancel.
    const QStringList captions = WithMnemonics(
        {LangText(localisation, Ok, u"Ok"), LangText(localisation, Cancel, u"Cancel")}, QStringLiteral("OC"));
    auto* ok = new QPushButton(captions.at(0), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    // With no importable line, OK stays disabled, so accepting would import nothing.
    ok->setEnabled(!plan.Changes.empty());
    auto* cancel = new QPushButton(captions.at(1), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter imports when there is something to import, after the changes were shown;
    // otherwise it closes. Escape always cancels.
    (plan.Changes.empty() ? cancel : ok)->setDefault(true);
    // The window only reports the choice through its result; the caller applies the plan.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The page holds the buttons; the rest is stacked above them, and the changes table gets three
    // times the stretch of the refused one.
    QVBoxLayout* page = CreatePageWithButtons(*this, {ok, cancel});
    page->addWidget(changesText);
    page->addWidget(changes, 3);
    page->addSpacing(6);
    page->addWidget(refusedText);
    page->addWidget(refused, 1);

    LocaliseForm(this, InterfaceFontOf(localisation), 12);
    SetButtonWidths({ok, cancel});
    changes->setColumnWidth(TNamesChangesModel::ColumnCategory, 150);
    changes->setColumnWidth(TNamesChangesModel::ColumnNumber, 60);
    changes->setColumnWidth(TNamesChangesModel::ColumnOldName, 180);
    refused->setColumnWidth(TNamesRefusedModel::ColumnLine, 60);
    // The taller size makes room for the refused table when it is shown.
    resize(680, plan.Refused.empty() ? 440 : 560);
}

// Returns the dialog result; with a test answer set, the window is built but never shown, and the
// answer function's value is returned instead.
int TfrmNamesImport::Ask() {
    if (NextAnswer) {
        // Clearing before the call means that an answer which itself sets a new answer leaves that
        // new one for the following Ask.
        const auto answer = std::exchange(NextAnswer, {});
        return answer(*this);
    }
    return RunModal(*this);
}

void TfrmNamesImport::SetNextAnswerForTests(std::function<int(TfrmNamesImport&)> answer) {
    NextAnswer = std::move(answer);
}

} // namespace nomenta
