/*
 * Builds the read-only list window: a word-wrapped plain-text summary over a table made from the
 * given model, and one default Close button that accepts the dialog. The window becomes the
 * model's parent, and the table gets the focus at the end so it can be scrolled by keyboard at
 * once.
 */
#include "ui/card/FormTransferList.h"

#include "localisation/Localisation.h"
#include "localisation/TLConstant.h"
#include "ui/widgets/ButtonBand.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/ListTable.h"
#include "ui/widgets/LocaliseForm.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace nomenta {

TfrmTransferList::TfrmTransferList(const TLocalisation& localisation, const QString& caption, const QString& summary,
                                   QAbstractItemModel* model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmTransferList"));
    setWindowTitle(caption);
    // As a child of this window the model is deleted with it, so the caller must not delete it
    // too.
    model->setParent(this);

    auto* text = new QLabel(summary, this);
    text->setObjectName(QStringLiteral("lblListSummary"));
    // Plain text, so a summary holding markup characters shows them as typed.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    table_ = CreateListTable(this, "tblList", model);
    table_->setAccessibleName(caption);
    // A mnemonic in the summary then moves the focus to the table.
    text->setBuddy(table_);

    auto* close = new QPushButton(LangText(localisation, TLConstant::Close, u"Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    QVBoxLayout* page = CreatePageWithButtons(*this, {close});
    page->addWidget(text);
    page->addWidget(table_, 1);

    LocaliseForm(this, InterfaceFontOf(localisation), 12);
    SetButtonWidths({close});
    table_->setColumnWidth(0, 150);
    table_->setColumnWidth(1, 60);
    table_->setColumnWidth(2, 200);
    resize(720, 460);
    // Escape still closes the window through QDialog's reject, as Close does through accept.
    table_->setFocus();
}

} // namespace nomenta
