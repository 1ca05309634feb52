/*
 * The Edit File Setup dialog shows the document's language, which is fixed, and its panel family.
 * The user can pick the other family from the combo box or from the picture chooser. The combo box
 * handler and the chooser both write chosenFamily_, and accept reads it. On OK a changed family is
 * confirmed through TfrmChangeFileSetupMessage, then the document copies its labels across and the
 * main window is switched. SetDocument must be called first; without a document, OK closes with
 * Rejected. ChangePanelTypeQuestion builds the confirmation text by filling the two "[...]"
 * markers in order.
 */
#include "ui/start/FormEditFileSetup.h"

#include "document/MTDataFile.h"
#include "localisation/TLConstant.h"
#include "ui/start/FormChangeFileSetupMessage.h"
#include "ui/start/FormViewProduct.h"
#include "ui/widgets/ButtonBand.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/LinkLabel.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/MainWindowOperations.h"
#include "ui/widgets/PaletteColours.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nomenta {

namespace {

// The panel box's entries after the first ("Select...").
constexpr int KAVEntry = 1;
// Combo box indexes: 0 is the "Select..." prompt, so the entries added in the constructor must
// keep this order.
constexpr int DLNXEntry = 2;

// Marker that ChangePanelTypeQuestion fills with family names, first the old family and then the
// new one.
const QString Placeholder = QStringLiteral("[...]");

QString FamilyName(TPanelFamily family) {
    return QString::fromLatin1(PanelFamilyName(family));
}

// Replaces only the first occurrence, e.g. "from [...] to [...]" with "KAV" gives "from KAV to
// [...]". Text without the marker comes back unchanged.
QString ReplaceFirst(QString text, const QString& what, const QString& with) {
    const qsizetype at = text.indexOf(what);
    if (at >= 0) {
        text.replace(at, what.size(), with);
    }
    return text;
}

} // namespace

// The order of the two calls matters: the inner call fills the first marker with the old family,
// and the outer call sees only the marker left over. A translation with one marker gets only the
// old name; one with none is returned as it is.
QString ChangePanelTypeQuestion(const QString& question, TPanelFamily from, TPanelFamily to) {
    return ReplaceFirst(ReplaceFirst(question, Placeholder, FamilyName(from)), Placeholder, FamilyName(to));
}

// Uses the localised text, or the English fallback. A translation must keep both markers, in
// from-then-to order.
QString ChangePanelTypeQuestion(const TLocalisation& localisation, TPanelFamily from, TPanelFamily to) {
    return ChangePanelTypeQuestion(LangText(localisation, TLConstant::ChangePanelTypeQuestion,
                                            u"Are you sure you want to change the Panel Type from [...] to [...]? "
                                            u"The number and type of labels are different. Some labels you have "
                                            u"programmed may be lost."),
                                   from, to);
}

TfrmEditFileSetup::TfrmEditFileSetup(const TLocalisation& localisation, TMainWindowOperations& mainWindow,
                                     QWidget* parent)
    : QDialog(parent), localisation_(localisation), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("frmEditFileSetup"));
    setWindowTitle(LangText(localisation, TLConstant::EditFileSetup, u"Edit File Setup"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    UsePaperColours(*this);

    auto* explanation =
        new QLabel(LangText(localisation, TLConstant::FileSetupExplanation,
                            u"The nomenta file must be setup to match your system's configuration, which consists of "
                            u"the touchscreen unit language and the control panel type. If you have used the "
                            u"Recommended method, these values will have been set automatically."),
                   this);
    explanation->setObjectName(QStringLiteral("lblExplanation"));
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);

    auto* heading = new QLabel(LangText(localisation, TLConstant::Setup, u"Setup") + QStringLiteral("  "), this);
    heading->setObjectName(QStringLiteral("lblSetup"));
    SetTextColour(*heading, QColor(0, 0, 128));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("bvlSetup"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* languageLabel = new QLabel(LangText(localisation, TLConstant::LanguageCaption, u"Language:"), this);
    languageLabel->setObjectName(QStringLiteral("lblLanguage"));
    auto* languageBox = new QComboBox(this);
    languageBox->setObjectName(QStringLiteral("cmbLanguage"));
    languageBox->addItem(LangText(localisation, TLConstant::LanguageChinese, u"Chinese"));
    languageBox->setCurrentIndex(0);
    // The touchscreen is sold in Chinese only; the language is shown, not chosen.
    languageBox->setEnabled(false);

    auto* panelLabel = new QLabel(WithColon(LangText(localisation, TLConstant::PanelTypeCaption, u"Panel Type")), this);
    panelLabel->setObjectName(QStringLiteral("lblPanelType"));
    panelBox_ = new QComboBox(this);
    panelBox_->setObjectName(QStringLiteral("cmbPanel"));
    // Entry 0 is a prompt, not a family. Indexes 1 and 2 must match KAVEntry and DLNXEntry.
    panelBox_->addItem(LangText(localisation, TLConstant::SelectPrompt, u"Select") + QStringLiteral("..."));
    panelBox_->addItem(FamilyName(pfKAV));
    panelBox_->addItem(FamilyName(pfDLNX));
    panelBox_->setCurrentIndex(0);
    // Fires on every index change, including changes made by SelectFamily, so both user and
    // programmatic selections reach PanelBoxChosen.
    connect(panelBox_, &QComboBox::currentIndexChanged, this, &TfrmEditFileSetup::PanelBoxChosen);
    languageLabel->setBuddy(languageBox);
    panelLabel->setBuddy(panelBox_);

    auto* whatsThis = new TLinkLabel(LangText(localisation, TLConstant::WhatsThis, u"What's this?"), this);
    whatsThis->setObjectName(QStringLiteral("lblWhatsThis"));
    connect(whatsThis, &TLinkLabel::Clicked, this, &TfrmEditFileSetup::ChoosePanelFromPictures);

    auto* ok = new QPushButton(LangText(localisation, TLConstant::Ok, u"Ok"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    // OK is the default here. The confirmation dialog it leads to makes Cancel the default
    // instead.
    ok->setDefault(true);
    auto* cancel = new QPushButton(LangText(localisation, TLConstant::Cancel, u"Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &TfrmEditFileSetup::accept);
    connect(cancel, &QPushButton::clicked, this, &TfrmEditFileSetup::reject);

    auto* headingRow = new QHBoxLayout;
    headingRow->setSpacing(0);
    headingRow->addWidget(heading);
    headingRow->addWidget(line, 1);

    auto* fields = new QGridLayout;
    fields->setContentsMargins(16, 0, 0, 0);
    fields->setHorizontalSpacing(12);
    fields->setVerticalSpacing(10);
    fields->addWidget(languageLabel, 0, 0);
    fields->addWidget(languageBox, 0, 1);
    fields->addWidget(panelLabel, 1, 0);
    fields->addWidget(panelBox_, 1, 1);
    fields->addWidget(whatsThis, 1, 2);
    fields->setColumnStretch(3, 1);

    auto* page = new QVBoxLayout;
    page->setContentsMargins(20, 16, 20, 12);
    page->setSpacing(10);
    page->addWidget(explanation);
    page->addSpacing(4);
    page->addLayout(headingRow);
    page->addLayout(fields);
    page->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(page, 1);
    layout->addWidget(CreateButtonBand(this, {ok, cancel}));

    LocaliseForm(this, InterfaceFontOf(localisation), 12);
    // Minimum widths are set after LocaliseForm, so the boxes keep at least 200 pixels whatever
    // font it applied.
    for (QComboBox* box : {languageBox, panelBox_}) {
        box->setMinimumWidth(200);
    }
    SetButtonWidths({ok, cancel});
    setFixedSize(552, 300);
}

// The document is held by pointer, so the caller must keep it alive while the dialog can still be
// accepted. chosenLanguage_ is only recorded here; nothing in this dialog changes it.
void TfrmEditFileSetup::SetDocument(TMTDataFile& document) {
    document_ = &document;
    chosenLanguage_ = document.Language();
    chosenFamily_ = document.PanelFamily();
    // The index change fires PanelBoxChosen, which writes chosenFamily_ again with the same
    // family.
    SelectFamily(chosenFamily_);
}

// A family other than KAV or DL/NX shows the prompt entry. chosenFamily_ still equals the
// document's family, so OK then closes without asking.
void TfrmEditFileSetup::SelectFamily(TPanelFamily family) {
    panelBox_->setCurrentIndex(family == pfKAV ? KAVEntry : family == pfDLNX ? DLNXEntry : 0);
}

// Index 0, the prompt, leaves chosenFamily_ as it was, so going back to "Select..." does not undo
// an earlier pick.
void TfrmEditFileSetup::PanelBoxChosen(int index) {
    if (index == KAVEntry) {
        chosenFamily_ = pfKAV;
    } else if (index == DLNXEntry) {
        chosenFamily_ = pfDLNX;
    }
}

// A result other than KAV or DL/NX, such as a closed chooser, changes nothing. chosenFamily_ is
// set directly because choosing the entry already selected emits no index change.
void TfrmEditFileSetup::ChoosePanelFromPictures() {
    const TPanelFamily choice = TfrmViewProduct::Choose(localisation_, this);
    if (choice == pfKAV || choice == pfDLNX) {
        chosenFamily_ = choice;
        SelectFamily(choice);
    }
}

void TfrmEditFileSetup::accept() {
    // No document, or the same family: the window closes as Rejected without asking and without
    // touching the document.
    if (document_ == nullptr || chosenFamily_ == document_->PanelFamily()) {
        done(QDialog::Rejected);
        return;
    }
    // The old family is read before any copy, so it picks the copy direction and the question's
    // first name.
    const TPanelFamily from = document_->PanelFamily();
    // The question lives on the stack with this dialog as parent. Ask either runs it modally or
    // uses a test answer.
    TfrmChangeFileSetupMessage question(localisation_, ChangePanelTypeQuestion(localisation_, from, chosenFamily_),
                                        this);
    if (question.Ask() == QDialog::Accepted) {
        // The copy direction follows the old family. A from value other than KAV or DL/NX copies
        // nothing, but the main window is still switched below.
        if (from == pfKAV) {
            document_->CopyKAVToDLNX();
        } else if (from == pfDLNX) {
            document_->CopyDLNXToKAV();
        }
        // Both main-window calls come after the copy, so the document already holds the
        // carried-over names when the new family is applied.
        mainWindow_.SetProductCode(0);
        mainWindow_.ApplyPanelFamily(chosenFamily_);
        // Calls the base accept directly; this->accept would run this override again.
        QDialog::accept();
        return;
    }
    // Cancelling the question closes the whole dialog as Rejected, rather than returning to the
    // form.
    done(QDialog::Rejected);
}

} // namespace nomenta
