#include "ui/main/LabelEditDelegate.h"

#include "document/QZLabel.h"
#include "ui/main/LabelGridModel.h"
#include "ui/widgets/PaletteColours.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace nomenta {

namespace {

// The counter box is laid out for one 16-pixel text line, centred in the row.
constexpr int kCounterLineHeight = 16;
// QLineEdit's own limit; a label without a maximum accepts anything up to it.
constexpr int kUnlimitedLength = 32767;

// The find bar's colours of browsers and KDE programs: every hit yellow, the current one orange.
const QColor kHitColour(0xFF, 0xE0, 0x5C);
const QColor kCurrentHitColour(0xFF, 0x9A, 0x3C);

bool ReadsRightToLeft(int charset) {
    return charset == 177 || charset == 178;
}

} // namespace

TLabelEditDelegate::TLabelEditDelegate(TLabelGridContext& context, QObject* parent)
    : QStyledItemDelegate(parent), context_(context) {}

void TLabelEditDelegate::SetFonts(const QFont& rowFont, const QFont& labelFont) {
    rowFont_ = rowFont;
    labelFont_ = labelFont;
    if (editor_)
        editor_->setFont(labelFont_);
}

QString TLabelEditDelegate::FormatCounter(int length, int maxLength) {
    return QStringLiteral("%1/%2").arg(length).arg(maxLength);
}

QString TLabelEditDelegate::CounterText(const QModelIndex& index) const {
    const TQZLabel* label = TLabelGridModel::LabelOf(index);
    if (!label || index.column() != TLabelGridModel::ColumnLabelName)
        return {};
    qsizetype length = static_cast<qsizetype>(label->LabelName().size());
    if (editor_ && editedIndex_.isValid() && editedIndex_ == index)
        length = editor_->text().size();
    return FormatCounter(static_cast<int>(length), label->MaxLength);
}

QLineEdit* TLabelEditDelegate::Editor() const {
    return editor_.data();
}

QWidget* TLabelEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
    const TQZLabel* label = TLabelGridModel::LabelOf(index);
    if (!label || index.column() != TLabelGridModel::ColumnLabelName)
        return nullptr;
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edtLabelName"));
    // A thin highlight border tells the open field from the painted cells; with it
    // the text stays where the cell drew it.
    edit->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid palette(highlight); background: palette(base); padding: 0px; }"));
    edit->setFont(labelFont_);
    // A maximum of 0 is "no limit" for the label files, not "nothing may be typed".
    edit->setMaxLength(label->MaxLength > 0 ? label->MaxLength : kUnlimitedLength);
    if (ReadsRightToLeft(context_.LabelCharset)) {
        edit->setLayoutDirection(Qt::RightToLeft);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Signals of the editor reach the delegate, which Qt hands out as const here.
    auto* self = const_cast<TLabelEditDelegate*>(this);
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, self,
            [self, edit](const QPoint& pos) { emit self->EditorMenuRequested(edit->mapToGlobal(pos)); });
    auto* view = qobject_cast<QAbstractItemView*>(parent ? parent->parentWidget() : nullptr);
    // A screen reader names the field by the label it edits, and tells the counter.
    edit->setAccessibleName(index.siblingAtColumn(TLabelGridModel::ColumnDefaultName).data().toString());
    const auto describe = [this, edit, maxLength = label->MaxLength] {
        edit->setAccessibleDescription(context_.DescribeLength(static_cast<int>(edit->text().size()), maxLength));
    };
    describe();
    connect(edit, &QLineEdit::textChanged, self, [this, view, describe] {
        describe();
        if (view && editedIndex_.isValid())
            view->update(editedIndex_);
    });
    editor_ = edit;
    editedIndex_ = index;
    cutText_.clear();
    cutFrom_.clear();
    return edit;
}

void TLabelEditDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (editor == editor_) {
        editor_ = nullptr;
        editedIndex_ = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void TLabelEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit)
        return;
    edit->setText(index.data(Qt::EditRole).toString());
    edit->selectAll();
}

void TLabelEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit || !edit->isModified())
        return;
    edit->setModified(false);
    // A name that is still what a cut paste left is committed with the pasted text.
    if (!cutFrom_.isEmpty() && edit->text() == cutText_)
        model->setData(index, QStringList{edit->text(), cutFrom_}, TLabelGridModel::CutNameRole);
    else
        model->setData(index, edit->text(), Qt::EditRole);
}

void TLabelEditDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex&) const {
    QRect rect = option.rect;
    rect.setRight(rect.right() - CounterBoxWidth);
    editor->setGeometry(rect);
}

void TLabelEditDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const int column = index.column();
    if (column == TLabelGridModel::ColumnDefaultName || column == TLabelGridModel::ColumnLabelName) {
        option->font = labelFont_;
        option->fontMetrics = QFontMetrics(labelFont_);
    } else {
        option->font = rowFont_;
        option->fontMetrics = QFontMetrics(rowFont_);
    }
    if (column == TLabelGridModel::ColumnLabelName && ReadsRightToLeft(context_.LabelCharset))
        option->direction = Qt::RightToLeft;
}

void TLabelEditDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    // The row under the mouse is tinted so the eye can follow it across the columns.
    if ((opt.state & QStyle::State_MouseOver) && !(opt.state & QStyle::State_Selected)) {
        QColor hover = opt.palette.color(QPalette::Highlight);
        hover.setAlpha(28);
        painter->fillRect(opt.rect, hover);
    }
    if (index.column() != TLabelGridModel::ColumnLabelName) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }

    QStyleOptionViewItem background = opt;
    background.text.clear();
    background.state &= ~QStyle::State_HasFocus;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);

    QStyleOptionViewItem text = opt;
    text.state &= ~QStyle::State_HasFocus;
    text.rect.setRight(opt.rect.right() - CounterBoxWidth);
    if (!PaintHighlightedName(painter, text, index))
        style->drawControl(QStyle::CE_ItemViewItem, &text, painter, widget);

    PaintCounter(painter, opt, index);

    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.backgroundColor =
            opt.palette.color((opt.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

bool TLabelEditDelegate::PaintHighlightedName(QPainter* painter, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const {
    const TQZLabel* label = TLabelGridModel::LabelOf(index);
    if (!label || context_.Highlight.Empty())
        return false;
    const auto occurrences = context_.Highlight.Occurrences(label->LabelName());
    if (occurrences.empty())
        return false;

    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The text goes where the style would have put it.
    QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    area.adjust(margin, 0, -margin, 0);
    const QString shown = option.fontMetrics.elidedText(option.text, option.textElideMode, area.width());
    // An elided name ends in the ellipsis, which stands for no character of the name.
    const qsizetype visible = shown == option.text ? shown.size() : std::max<qsizetype>(shown.size() - 1, 0);

    QTextLayout layout(shown, option.font, painter->device());
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::NoWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(area.width());
    layout.endLayout();

    const QColor background = label == context_.CurrentHit ? kCurrentHitColour : kHitColour;
    QList<QTextLayout::FormatRange> formats;
    for (const auto& [position, length] : occurrences) {
        const auto start = static_cast<qsizetype>(position);
        if (start >= visible)
            break;
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(start);
        range.length = static_cast<int>(std::min(static_cast<qsizetype>(length), visible - start));
        range.format.setBackground(background);
        // Dark text on the light marks, also in a selected row.
        range.format.setForeground(QColor(Qt::black));
        formats.append(range);
    }

    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
    painter->save();
    painter->setPen(option.palette.color(group, (option.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                        : QPalette::Text));
    painter->setFont(option.font);
    const qreal top = area.top() + (area.height() - line.height()) / 2.0;
    layout.draw(painter, QPointF(area.left(), top), formats, area);
    painter->restore();
    return true;
}

void TLabelEditDelegate::PaintCounter(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const TQZLabel* label = TLabelGridModel::LabelOf(index);
    if (!label)
        return;
    const QString text = CounterText(index);
    const QRect box(option.rect.right() - CounterTextWidth + 1,
                    option.rect.top() + (option.rect.height() - kCounterLineHeight) / 2, CounterTextWidth,
                    kCounterLineHeight);
    qsizetype length = static_cast<qsizetype>(label->LabelName().size());
    if (editor_ && editedIndex_ == index)
        length = editor_->text().size();

    // Dimmer than the names, yet readable on the row; red for a pasted name longer than
    // the editor allows.
    const bool selected = option.state & QStyle::State_Selected;
    const QColor background = option.palette.color(selected ? QPalette::Highlight : QPalette::Base);
    QColor colour;
    if (selected)
        colour = option.palette.color(QPalette::HighlightedText);
    else if (label->MaxLength > 0 && length > label->MaxLength)
        colour = ReadableOn(QColor(0xC4, 0x2B, 0x1C), background);
    else
        colour = ReadableOn(option.palette.color(QPalette::Disabled, QPalette::Text), background);

    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(rowFont_);
    painter->setPen(colour);
    const QString shown = QFontMetrics(rowFont_).elidedText(text, Qt::ElideRight, box.width());
    painter->drawText(box, Qt::AlignCenter, shown);
    painter->restore();
}

void TLabelEditDelegate::PasteNotingCut(QLineEdit& edit) {
    const QString offered = QGuiApplication::clipboard()->text();
    const qsizetype room = edit.text().size() - edit.selectedText().size();
    edit.paste();
    if (!offered.isEmpty() && edit.text().size() < room + offered.size()) {
        cutText_ = edit.text();
        cutFrom_ = offered;
    }
}

QSize TLabelEditDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), rowHeight_);
}

bool TLabelEditDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(object);
    if (edit && edit == editor_ && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        // The editor is open whenever a label cell has the focus, so the undo keys would
        // hardly ever reach Edit > Undo: the field undoes its own typing, and once it has
        // none the keys go on to the window's Undo and Redo.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeyCombination combination = key->keyCombination();
        const bool undoKey = combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Z);
        const bool redoKey = combination == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z) ||
                             combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
        if (undoKey || redoKey) {
            const bool own = undoKey ? edit->isUndoAvailable() : edit->isRedoAvailable();
            if (!own)
                return true;
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            if (undoKey)
                edit->undo();
            else
                edit->redo();
            return true;
        }
    }
    if (edit && edit == editor_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter confirms the name as it stands, changed or not: the label counts as done.
            edit->setModified(true);
        } else if (key->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
            // The field edits its text as usual; what it holds when the edit ends is
            // committed, even when nothing was left to delete.
            edit->setModified(true);
            emit DeleteKeyInEditor(editedIndex_);
        } else if (key->matches(QKeySequence::Paste)) {
            emit PasteKeyInEditor(editedIndex_);
            PasteNotingCut(*edit);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace nomenta
