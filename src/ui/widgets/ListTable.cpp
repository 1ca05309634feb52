/*
 * Builds a QTableView owned by parent over model and named name for findChild and stylesheet
 * selectors; setModel leaves the model's ownership with the caller.
 */
#include "ui/widgets/ListTable.h"

#include <QHeaderView>
#include <QTableView>

namespace nomenta {

QTableView* CreateListTable(QWidget* parent, const char* name, QAbstractItemModel* model) {
    auto* table = new QTableView(parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No trigger opens an editor, so a double-click or typing never edits a cell.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    // Tab goes on to the next control; the arrows move within the table.
    table->setTabKeyNavigation(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return table;
}

} // namespace nomenta
