#pragma once

#include "document/NamesTable.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace nomenta::test {

// Shows the window and lets it settle.
inline bool Show(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QCoreApplication::processEvents();
    return true;
}

// A names import with one change and one refused row, for the names import window.
inline TNamesImportPlan SmallPlan() {
    TNamesImportPlan plan;
    TNamesChange change;
    change.Line = 2;
    change.Category = TLabelCategory::KAVZone;
    change.Number = 1;
    change.GivenName = u"Front door";
    change.NewName = u"Front door";
    plan.Changes.push_back(change);
    TRefusedNamesRow refused;
    refused.Line = 3;
    refused.Reason = TNamesRefusal::UnknownCategory;
    refused.Category = "KAVGate";
    plan.Refused.push_back(refused);
    return plan;
}

} // namespace nomenta::test
