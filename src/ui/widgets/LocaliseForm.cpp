/*
 * Maps a language file's character set number to a Qt writing system and builds fonts that can
 * show it. When the chosen face lacks that script, FamilyForWritingSystem picks an installed face
 * that has it, and LocalisedFont appends that face to the family list as a fallback. LocaliseForm
 * first updates the application's tooltip and QMenu fonts, then LocaliseOwned walks the window and
 * all its children. Each widget and action gets a font rebuilt from its current one, so weight and
 * style survive. Private and symbol faces are left out both as fallbacks and from
 * InstalledFontFamilies.
 */
#include "ui/widgets/LocaliseForm.h"

#include "localisation/Localisation.h"

#include <QAction>
#include <QApplication>
#include <QToolTip>
#include <QWidget>

namespace nomenta {

namespace {

// Faces that are known to draw a writing system well, best first: the Windows,
// macOS and free desktop faces. The font database's own list is alphabetical, which
// for Chinese would put the Hong Kong variant of a face before the mainland one.
QStringList PreferredFamilies(QFontDatabase::WritingSystem writingSystem) {
    // Writing systems without a list give none, and FamilyForWritingSystem then goes by the font
    // database's order alone.
    switch (writingSystem) {
    case QFontDatabase::SimplifiedChinese:
        return {"Microsoft YaHei",     "SimSun",      "PingFang SC", "Noto Sans CJK SC", "Source Han Sans SC",
                "WenQuanYi Micro Hei", "Noto Sans SC"};
    case QFontDatabase::TraditionalChinese:
        return {"Microsoft JhengHei", "PMingLiU",           "PingFang TC",
                "Noto Sans CJK TC",   "Source Han Sans TC", "Noto Sans TC"};
    case QFontDatabase::Japanese:
        return {"Meiryo", "MS UI Gothic", "Hiragino Sans", "Noto Sans CJK JP", "Source Han Sans JP", "Noto Sans JP"};
    case QFontDatabase::Korean:
        return {"Malgun Gothic",      "Gulim",       "Apple SD Gothic Neo", "Noto Sans CJK KR",
                "Source Han Sans KR", "Noto Sans KR"};
    default:
        return {};
    }
}

// A symbol face maps letters to pictures, so it is never used as a fallback nor offered in the
// installed list.
bool IsSymbolFamily(const QString& family) {
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
}

// An installed face with glyphs of the writing system, or an empty name when none is.
QString FamilyForWritingSystem(QFontDatabase::WritingSystem writingSystem) {
    const QStringList installed = QFontDatabase::families(writingSystem);
    for (const QString& family : PreferredFamilies(writingSystem)) {
        if (installed.contains(family)) {
            return family;
        }
    }
    // No preferred face is installed: the first face in the database's order that is public and
    // not a symbol face is taken.
    for (const QString& family : installed) {
        if (!QFontDatabase::isPrivateFamily(family) && !IsSymbolFamily(family)) {
            return family;
        }
    }
    return {};
}

void LocaliseComponentFonts(QObject* component, int charset, const QString& fontName, int size) {
    if (auto* widget = qobject_cast<QWidget*>(component)) {
        widget->setFont(LocalisedFont(widget->font(), charset, fontName, size));
        // Hidden widgets are not repainted here; they paint with the new font when shown.
        if (widget->isVisible()) {
            widget->update();
        }
    } else if (auto* action = qobject_cast<QAction*>(component)) {
        // Menus and tool buttons draw an action's text in the action's own font.
        action->setFont(LocalisedFont(action->font(), charset, fontName, size));
    }
}

// Depth-first, each object before its children, iterating a copy of the children list taken before
// the recursion.
void LocaliseOwned(QObject* component, int charset, const QString& fontName, int size) {
    LocaliseComponentFonts(component, charset, fontName, size);
    const QObjectList children = component->children();
    for (QObject* child : children) {
        LocaliseOwned(child, charset, fontName, size);
    }
}

void LocaliseScreenFonts(int charset, const QString& fontName, int size) {
    const QFont hintFont = LocalisedFont(QToolTip::font(), charset, fontName, size);
    // The fonts are set only when they differ, so an unchanged language leaves the application's
    // tooltip and menu fonts untouched.
    if (hintFont != QToolTip::font()) {
        QToolTip::setFont(hintFont);
    }
    const QFont menuFont = LocalisedFont(QApplication::font("QMenu"), charset, fontName, size);
    if (menuFont != QApplication::font("QMenu")) {
        QApplication::setFont(menuFont, "QMenu");
    }
}

} // namespace

TLanguageFont InterfaceFontOf(const TLocalisation& localisation) {
    // fromStdString reads the name as UTF-8.
    return {QString::fromStdString(localisation.InterfaceFontName), localisation.InterfaceCharset};
}

TLanguageFont LabelFontOf(const TLocalisation& localisation) {
    return {QString::fromStdString(localisation.LabelFontName), localisation.LabelCharset};
}

QFontDatabase::WritingSystem WritingSystemOfCharset(int charset) {
    switch (charset) {
    case 0:   // Western
    case 162: // Turkish
    case 186: // Baltic
    case 238: // Central European
    case 77:  // Macintosh Roman
        return QFontDatabase::Latin;
    case 2:
        return QFontDatabase::Symbol;
    case 128:
        return QFontDatabase::Japanese;
    case 129: // Hangul
    case 130: // Johab
        return QFontDatabase::Korean;
    case 134:
        return QFontDatabase::SimplifiedChinese;
    case 136:
        return QFontDatabase::TraditionalChinese;
    case 161:
        return QFontDatabase::Greek;
    case 163:
        return QFontDatabase::Vietnamese;
    case 177:
        return QFontDatabase::Hebrew;
    case 178:
        return QFontDatabase::Arabic;
    case 204:
        return QFontDatabase::Cyrillic;
    case 222:
        return QFontDatabase::Thai;
    default: // 1 (the default set), 255 (OEM) and unknown numbers
        return QFontDatabase::Any;
    }
}

QFont LocalisedFont(QFont base, int charset, const QString& fontName, int size) {
    const QString face = fontName.isEmpty() ? base.family() : fontName;
    QStringList families{face};
    const QFontDatabase::WritingSystem writingSystem = WritingSystemOfCharset(charset);
    const bool needsGlyphs = writingSystem != QFontDatabase::Any && writingSystem != QFontDatabase::Latin &&
                             writingSystem != QFontDatabase::Symbol;
    // Example: charset 134 with fontName "Arial" gives SimplifiedChinese; if the database lists no
    // SimplifiedChinese for Arial, the first installed preferred face (say "Microsoft YaHei") is
    // appended, giving {"Arial", "Microsoft YaHei"}.
    if (needsGlyphs && !QFontDatabase::writingSystems(face).contains(writingSystem)) {
        const QString glyphFamily = FamilyForWritingSystem(writingSystem);
        if (!glyphFamily.isEmpty()) {
            families.append(glyphFamily);
        }
    }
    // With no name given and no fallback appended, base keeps its own family list; charset 0 with
    // an empty name, for instance, changes only the size.
    if (!fontName.isEmpty() || families.size() > 1) {
        base.setFamilies(families);
    }
    // A size of 0 or below keeps base's size.
    if (size > 0) {
        base.setPointSize(size);
    }
    return base;
}

void LocaliseForm(QObject* component, int charset, const QString& fontName, int size) {
    // The screen fonts are set even when component is null, so LocaliseForm(nullptr, ...) changes
    // only the tooltip and menu fonts.
    LocaliseScreenFonts(charset, fontName, size);
    if (component != nullptr) {
        LocaliseOwned(component, charset, fontName, size);
    }
}

std::vector<std::string> InstalledFontFamilies() {
    std::vector<std::string> names;
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (QFontDatabase::isPrivateFamily(family) || IsSymbolFamily(family)) {
            continue;
        }
        names.push_back(family.toStdString());
    }
    return names;
}

} // namespace nomenta
