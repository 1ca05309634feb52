/*
 * Registers one accessible-interface factory with Qt. Widgets carrying the kDecorative property
 * become an invisible Graphic, and TLinkLabel widgets become a pressable Link named by their text.
 * For any other widget the factory returns null and Qt uses its default interface.
 */
#include "ui/widgets/Accessibility.h"

#include "ui/widgets/LinkLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace nomenta {

namespace {

const char* const kDecorative = "nomentaDecorative";

// Present in the window but not in what a screen reader reads.
class TDecorativeAccessible : public QAccessibleWidget {
public:
    explicit TDecorativeAccessible(QWidget* picture) : QAccessibleWidget(picture, QAccessible::Graphic) {}

    QAccessible::State state() const override {
        QAccessible::State hidden = QAccessibleWidget::state();
        // Flagging the widget invisible, while leaving it in the tree, lets screen readers skip
        // it.
        hidden.invisible = true;
        return hidden;
    }
};

// A link: named by its text, pressed as a click would.
class TLinkAccessible : public QAccessibleWidget {
public:
    explicit TLinkAccessible(TLinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        // An explicit accessible name wins; otherwise the label's own text names the link.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const TLinkLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction())
            static_cast<TLinkLabel*>(widget())->Activate();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* SystemInterfaces(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // The property is checked first, so a decorative TLinkLabel is hidden rather than read as a
    // link.
    if (widget->property(kDecorative).toBool())
        return new TDecorativeAccessible(widget);
    if (className == QLatin1String(TLinkLabel::staticMetaObject.className()))
        if (auto* link = qobject_cast<TLinkLabel*>(widget))
            return new TLinkAccessible(link);
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces() {
    // The static's initialiser runs the lambda only once, so repeated calls never register the
    // factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(SystemInterfaces);
        return true;
    }();
    (void)installed;
}

void MarkDecorative(QWidget* picture) {
    InstallAccessibleInterfaces();
    // The factory reads the property only when Qt builds the widget's interface, so it must be set
    // before that happens.
    picture->setProperty(kDecorative, true);
}

} // namespace nomenta
