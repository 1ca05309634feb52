#pragma once

class QAbstractItemModel;
class QTableView;
class QWidget;

namespace nomenta {

// A read-only table of whole rows over a model, as the lists of names and findings show
// them: no row numbers, no word wrap, the last column taking the room that is left.
QTableView* CreateListTable(QWidget* parent, const char* name, QAbstractItemModel* model);

} // namespace nomenta
