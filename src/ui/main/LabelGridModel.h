#pragma once

#include "ui/main/LabelGridContext.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nomenta {

class TQZLabel;

// The rows of one label grid: each row refers to one label record of the document
// and owns nothing, so the owner empties the grid before the document frees its labels.
class TLabelGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnNumber = 0, ColumnDefaultName = 1, ColumnLabelName = 2, ColumnStatus = 3, ColumnCount = 4 };
    // The label record behind a row, as a TQZLabel* in a QVariant; any model index
    // of the grid (also through the sort proxy) answers it.
    static constexpr int LabelRole = Qt::UserRole + 1;
    // Setting a label name that the editor cut from a paste: the value is a list of the
    // name and the pasted text, noted as what the name was cut from (CommitTypedName).
    static constexpr int CutNameRole = Qt::UserRole + 2;

    explicit TLabelGridModel(TLabelGridContext& context, QObject* parent = nullptr);

    // Appends a row for the label. Between BeginRebuild and EndRebuild rows are only
    // collected and the views hear of them once, at EndRebuild.
    void AddLabel(TQZLabel& label);
    // Removes every row.
    void Clear();
    // Calls nest; the outermost EndRebuild resets the views.
    void BeginRebuild();
    void EndRebuild();
    bool Rebuilding() const { return rebuildDepth_ > 0; }

    TQZLabel* LabelAt(int row) const;
    // The row of the label, or -1.
    int RowOf(const TQZLabel& label) const;
    static TQZLabel* LabelOf(const QModelIndex& index);
    // Repaints every cell of the row.
    void RefreshRow(int row);
    // Repaints the rows of those labels that this grid shows, one signal per run of
    // neighbouring rows: an undo of a thousand rows stays one repaint.
    void RefreshLabels(const std::vector<TQZLabel*>& labels);

    // Header texts of columns 1 to 3; column 0 always reads "#".
    void SetHeaderTexts(const QString& defaultLabel, const QString& label, const QString& status);
    // How column 1 widens a default name; by default with the context's label code page.
    void SetDefaultNameWidener(std::function<std::u16string(const std::string&)> widener);

    QString DefaultNameText(const TQZLabel& label) const;
    // The 8-bit text a row sorts by in a column: the number in decimal, the default
    // name's bytes, the label name in the system's code page, the status as "0" or "1".
    static std::string SortText(const TQZLabel& label, int column);

    // A name typed into the label editor: stored, then in a Chinese document every
    // character without a GB2312 code becomes an ideographic space and the result is
    // stored again; the status is set in any case. False for a row without a label.
    // The change runs through the context's ChangeLabels as one step. With cutFrom, the
    // text is what the editor kept of a paste of cutFrom, and the label notes it.
    bool CommitTypedName(int row, const std::u16string& text, const std::u16string& cutFrom = {});
    // The Delete key in the label editor: the label counts as done at once, but as a part
    // of the name the edit commits, so that the commit is undone with the status the label
    // had before the key. An edit that ends without a commit (Escape) gives it back.
    void MarkDoneWhileEditing(TQZLabel& label);
    // The label editor closed, after its commit if there was one.
    void EditEnded();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A typed name was committed: searches made before it may be stale.
    void LabelCommitted(nomenta::TQZLabel* label);
    // A status flag may have changed: the completion counters need recomputing.
    void StatusChanged();

private:
    Qt::Alignment LabelNameAlignment() const;

    TLabelGridContext& context_;
    std::vector<TQZLabel*> rows_;
    int rebuildDepth_ = 0;
    // The label the Delete key made done in the open editor, and its status before.
    TQZLabel* markedLabel_ = nullptr;
    std::uint8_t markedStatus_ = 0;
    QString headers_[ColumnCount];
    std::function<std::u16string(const std::string&)> widener_;
};

} // namespace nomenta
