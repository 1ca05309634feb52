/*
 * Builds and runs the category picker dialog. The constructor copies each report row of a panel
 * family into an owned TReportInfo and shows it as a checked row with a drawn tile icon and its
 * item count. The row also stores a raw pointer to that copy, so later steps can find it. Header
 * clicks go to HeaderClicked, which sets the sort column and direction that Sort applies by taking
 * every row out and putting them back in order. Preview and Print record which one closed the
 * dialog before accepting, and GetCheckedReports turns the checked rows, in their current order,
 * back into those stored pointers.
 */
#include "ui/reports/FormReportSelection.h"

#include "localisation/Localisation.h"
#include "localisation/TLConstant.h"
#include "localisation/Utilities.h"
#include "ui/widgets/KeyboardAccess.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/MainIcons.h"
#include "ui/widgets/PaletteColours.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace nomenta {

namespace {

// The failure code GetCheckedReports returns when it is given no vector; 0 is its only other
// result.
constexpr std::int32_t kFail = static_cast<std::int32_t>(0x80004005);
// Item data role for the row's TReportInfo pointer, one above Qt::UserRole so it does not collide
// with that role.
constexpr int kInfoRole = Qt::UserRole + 1;
// Fixed row height that the delegate's sizeHint reports; with uniform row heights the tree can
// take it from one row for all of them.
constexpr int kRowHeight = 30;

// The category pictures, 24 x 20: a coloured tile with the category's initial, drawn
// for a screen of ratio 1 and for the window's screen.
QPixmap CategoryPicture(int index, const QString& name, qreal ratio) {
    static const QColor colours[] = {"#3b6fb6", "#4f9a46", "#c0504d", "#8064a2", "#d98b2b", "#2f8f9d", "#7f7f7f",
                                     "#9b59b6", "#5d6d7e", "#a04000", "#1abc9c", "#c0392b", "#2e86c1", "#6e2c00"};
    // The pixmap is sized in device pixels (24 x 20 times ratio) but carries the ratio, so the
    // drawing below uses 24 x 20 logical coordinates at any ratio.
    QPixmap picture(QSizeF(QSizeF(24, 20) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The index is clamped to the 14 colours: a negative index takes the first and anything above
    // 13 the last, so an out-of-range image index never reads past the table.
    painter.setBrush(colours[std::clamp(index, 0, 13)]);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 1, 20, 18), 4, 4);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(12);
    painter.setFont(font);
    // Only the name's first character is drawn; an empty name leaves the tile blank.
    painter.drawText(QRect(2, 1, 20, 18), Qt::AlignCenter, name.left(1));
    painter.end();
    return picture;
}

// The ratio-1 picture is always the icon's base; a sharper copy is added only on screens above
// ratio 1, and the icon picks whichever suits the paint device.
QIcon CategoryIcon(int index, const QString& name, qreal ratio) {
    QIcon icon(CategoryPicture(index, name, 1));
    if (ratio > 1)
        icon.addPixmap(CategoryPicture(index, name, ratio));
    return icon;
}

// Rows 30 pixels high with a grid line under each row and between the columns, in a
// shade of the list's own colours.
class TReportRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Keeps the style's width and forces only the height.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The grid lines go over the normal item painting; save and restore keep the pen change
        // from leaking into later rows.
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        // The line colour is blended from the list's own base and text colours, so it follows the
        // palette, light or dark.
        painter->setPen(Blend(option.palette.color(QPalette::Base), option.palette.color(QPalette::Text), 0.15));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
};

} // namespace

TfrmReportSelection::TfrmReportSelection(const TLocalisation& localisation, TPanelFamily family, QWidget* parent)
    : QDialog(parent), localisation_(localisation) {
    setObjectName("frmReportSelection");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(423, 415);

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName("tlbReport");
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Creates an action with a blank text and names both the action and the tool button the
    // toolbar made for it; the real captions are set after localisation.
    const auto action = [&](const char* name, const char* button, TMainIcon icon) {
        auto* a = toolbar->addAction(MainIcon(icon), QString());
        a->setObjectName(name);
        toolbar->widgetForAction(a)->setObjectName(button);
        return a;
    };
    QAction* preview = action("ActPreview", "btnPreview", TMainIcon::Find);
    QAction* print = action("ActPrint", "btnPrint", TMainIcon::Print);
    toolbar->addSeparator();
    QAction* uncheckAll = action("ActUncheckAll", "btnUncheckAll", TMainIcon::DeleteLabel);
    QAction* checkAll = action("ActCheckAll", "btnCheckAll", TMainIcon::PasteLabel);

    list_ = new QTreeWidget(this);
    list_->setObjectName("VSTItem");
    list_->setColumnCount(2);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setIconSize(QSize(24, 20));
    list_->setUniformRowHeights(true);
    // The delegate is parented to the list, so the list frees it.
    list_->setItemDelegate(new TReportRowDelegate(list_));
    QHeaderView* header = list_->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(true);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(false);
    header->setFixedHeight(21);
    list_->setColumnWidth(0, 280);
    list_->setColumnWidth(1, 100);
    // Sorting is done by hand in Sort rather than by the tree; the header only reports the click.
    connect(header, &QHeaderView::sectionClicked, this, &TfrmReportSelection::HeaderClicked);

    auto* close = new QPushButton(this);
    close->setObjectName("btnClose");
    auto* bottom = new QWidget(this);
    bottom->setFixedHeight(33);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(4, 2, 8, 2);
    bottomLayout->addStretch();
    bottomLayout->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(list_);
    layout->addWidget(bottom);

    LocaliseForm(this, InterfaceFontOf(localisation), 12);

    for (const TReportInfo& row : ReportRowsOfFamily(family)) {
        // Each row is copied into its own heap object, so the pointer stored in the item stays
        // valid when reports_ grows and reallocates.
        reports_.push_back(std::make_unique<TReportInfo>(row));
        const QString name = QString::fromStdString(ReportCategoryNameUtf8(localisation, row.ReportType));
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, name);
        if (row.ImageIndex >= 0)
            item->setIcon(0, CategoryIcon(row.ImageIndex, name, devicePixelRatioF()));
        item->setText(1, QString::number(row.ItemCount));
        item->setTextAlignment(1, Qt::AlignCenter);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Checked);
        // The pointer goes into the item as void* under kInfoRole; Sort and GetCheckedReports cast
        // it back to TReportInfo.
        item->setData(0, kInfoRole, QVariant::fromValue(static_cast<void*>(reports_.back().get())));
    }
    // Applies the default order, column 0 ascending, before the dialog is first shown.
    Sort();
    // No row starts out framed as the current one; the keyboard starts in the list.
    list_->setCurrentIndex(QModelIndex());
    list_->setFocus();

    const QString printText = LangText(localisation, 169, u"Print");
    setWindowTitle(printText);
    // Every button has its letter with Alt, the toolbar's too.
    const QStringList captions =
        WithMnemonics({LangText(localisation, 171, u"Preview"), printText, LangText(localisation, 172, u"Uncheck all"),
                       LangText(localisation, 173, u"Check all"), LangText(localisation, 170, u"Close")},
                      QStringLiteral("VPUCL"));
    // The icon text under the button keeps the Alt letter; the plain text and the tooltip drop it.
    const auto texts = [](QAction* a, const QString& caption) {
        a->setText(WithoutMnemonic(caption));
        a->setIconText(caption);
        a->setToolTip(WithoutMnemonic(caption));
    };
    texts(preview, captions.at(0));
    texts(print, captions.at(1));
    texts(uncheckAll, captions.at(2));
    texts(checkAll, captions.at(3));
    close->setText(captions.at(4));
    close->setToolTip(WithoutMnemonic(captions.at(4)));
    PrepareToolBar(*toolbar, LangText(localisation, TLConstant::Toolbar, u"Toolbar"),
                   LangText(localisation, TLConstant::MoreButtons, u"More buttons"));
    list_->setAccessibleName(LangText(localisation, TLConstant::CategoriesToPrint, u"Categories to print"));
    list_->setHeaderLabels({LangText(localisation, 174, u"Category"), LangText(localisation, 175, u"Items")});
    list_->headerItem()->setTextAlignment(1, Qt::AlignCenter);

    // The flag is set before accept(), so the caller can read PrintRequested once the modal run
    // returns.
    connect(preview, &QAction::triggered, this, [this] {
        printRequested_ = false;
        accept();
    });
    connect(print, &QAction::triggered, this, [this] {
        printRequested_ = true;
        accept();
    });
    connect(uncheckAll, &QAction::triggered, this, [this] { SetAllChecked(false); });
    connect(checkAll, &QAction::triggered, this, [this] { SetAllChecked(true); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmReportSelection::~TfrmReportSelection() = default;

void TfrmReportSelection::HeaderClicked(int column) {
    // A second click on the sort column reverses it; a click on another column starts that column
    // ascending.
    if (column == sortColumn_) {
        ascending_ = !ascending_;
    } else {
        sortColumn_ = column;
        ascending_ = true;
    }
    Sort();
}

void TfrmReportSelection::Sort() {
    // "Category" sorts by the code, "Items" by the displayed name.
    std::vector<QTreeWidgetItem*> items;
    // Every row is detached and later re-added as the same item object, so check states and stored
    // pointers survive the reorder.
    while (list_->topLevelItemCount() > 0)
        items.push_back(list_->takeTopLevelItem(0));
    const auto key = [this](const QTreeWidgetItem* item) {
        const auto* info = static_cast<const TReportInfo*>(item->data(0, kInfoRole).value<void*>());
        // Column 0 compares the report type's number as text, through the same natural comparison
        // as the names.
        return sortColumn_ == 0 ? std::to_string(info->ReportType)
                                : ReportCategoryName(localisation_, info->ReportType);
    };
    // stable_sort keeps rows whose keys compare equal in their present order.
    std::stable_sort(items.begin(), items.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        const int order = NaturalCompareText(key(a), key(b));
        return ascending_ ? order < 0 : order > 0;
    });
    for (QTreeWidgetItem* item : items)
        list_->addTopLevelItem(item);
    // Only moves the header's arrow to match; the tree's own sorting is not switched on.
    list_->header()->setSortIndicator(sortColumn_, ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TfrmReportSelection::SetAllChecked(bool checked) {
    // Blocks the list's signals while every row's check state changes, so listeners get no per-row
    // change notices.
    const QSignalBlocker block(list_);
    // Painting is held off during the loop, and the one viewport update afterwards repaints all
    // rows at once.
    list_->setUpdatesEnabled(false);
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        list_->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    list_->setUpdatesEnabled(true);
    list_->viewport()->update();
}

// Appends without clearing, so entries already in the vector stay ahead of the checked rows.
std::int32_t TfrmReportSelection::GetCheckedReports(std::vector<const TReportInfo*>* reports) const {
    if (reports == nullptr)
        return kFail;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list_->topLevelItem(i);
        // Rows are added without children, so every top-level row passes the child test; only its
        // check state decides.
        if (item->childCount() == 0 && item->checkState(0) == Qt::Checked)
            reports->push_back(static_cast<const TReportInfo*>(item->data(0, kInfoRole).value<void*>()));
    }
    return 0;
}

} // namespace nomenta
