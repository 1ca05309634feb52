// Draws the pictures that the program ships as resources: the touchscreen home pages
// of the panel type chooser, the About box banner, the Info window's picture and the
// program's icon at every size the desktop asks for.
// They are drawn rather than photographed so that they can be redrawn whenever the
// look of the windows changes:
//
//     cmake --build build/test --target nomenta_draw_pictures
//     build/test/tools/nomenta_draw_pictures src/ui/resources
//
// The touchscreen pictures use the words the touchscreen shows (the label words of
// Chinese.lan) in Noto Sans CJK SC, at the screen's own 480 x 272 pixels. Every picture
// but the icon is drawn twice: "name.png" and, at twice the pixels, "name@2x.png".

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// The touchscreen's size in places. Every KAV and DL/NX page is laid out in these units, and
// NewImage multiplies them by PictureRatio for the @2x copies.
constexpr int ScreenWidth = 480;
constexpr int ScreenHeight = 272;

// The touchscreen's words, as languages/Chinese.lan gives them.
const QString Areas = QStringLiteral("分区");
const QString Zones = QStringLiteral("防区");
const QString Users = QStringLiteral("用户");
const QString Doors = QStringLiteral("门");
const QString FloorPlans = QStringLiteral("平面图");
const QString Schedules = QStringLiteral("时间表");
const QString UtilityKeys = QStringLiteral("功能键");
const QString Phones = QStringLiteral("电话");
const QString Modules = QStringLiteral("模块");
const QString Outputs = QStringLiteral("输出");
const QString Keypads = QStringLiteral("无线键盘");
const QString Sirens = QStringLiteral("无线警号");
const QString SiteName = QStringLiteral("站点名称");

// A fixed clock text, so every run draws the same status bar and the redrawn pictures differ only
// when the drawing code does.
const QString DateTime = QStringLiteral("2025-06-01  10:30");

// One line shape for each touchscreen word. DrawIcon draws each one, and the tile and card lists
// below pair them with the words above.
enum class TIcon { Area, Zone, User, Door, FloorPlan, Schedule, UtilityKey, Phone, Module, Output, Keypad, Siren };

// Builds the font for the touchscreen words in the CJK face. It is sized in pixels, not points, so
// the text keeps its size against the 480 x 272 layout. Hinting is turned off so glyph outlines
// are not snapped to the device pixel grid.
QFont Cjk(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The font for the Latin text: the clock, the key numbers and the banner words. It is also sized
// in pixels so it follows the place grid.
QFont Latin(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The pixels a place of the picture is drawn with: 1, then 2 for the "@2x" copies that
// screens of twice the pixels show.
int PictureRatio = 1;

// A picture of width x height places; its painters lay it out in places.
QImage NewImage(int width, int height, const QColor& fill) {
    // The image holds PictureRatio times the pixels each way. Its device pixel ratio makes a
    // painter on it work in places, so at ratio 2 a 480 x 272 page becomes 960 x 544 pixels while
    // the drawing code keeps its 480 x 272 coordinates. RGB32 has no alpha, so every picture drawn
    // through here is opaque.
    QImage image(width * PictureRatio, height * PictureRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(PictureRatio);
    image.fill(fill);
    return image;
}

// Writes the image as PNG under folder. Quality 9 only trades file size against time, since PNG
// keeps every pixel. On failure it reports the path on stderr and returns false, so main can go on
// with the other pictures and still exit with failure.
bool Save(const QImage& image, const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    if (!image.save(path, "PNG", 9)) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    return true;
}

// Line icons drawn in a square box, so that each tile can size them freely.
void DrawIcon(QPainter& p, TIcon icon, const QRectF& box, const QColor& colour) {
    // The transform and pen set below are undone by the matching restore, so the caller's painter
    // is unchanged after each icon.
    p.save();
    // Every icon is drawn on a 100-unit square centred on the origin. Scaling by the shorter side
    // over 100 fits that square into the box. An 18 x 18 box, as in the KAV status bar, scales by
    // 0.18, so the 7-unit pen becomes about 1.3 places.
    const double s = std::min(box.width(), box.height());
    p.translate(box.center());
    p.scale(s / 100.0, s / 100.0);
    // The pen width is given in icon units, so it scales with the icon. Round caps and joins keep
    // line ends soft at small sizes.
    QPen pen(colour, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    // A shield made of four curves that start and end at the top point (0, -42), with a tick drawn
    // inside it.
    case TIcon::Area: {
        QPainterPath shield;
        shield.moveTo(0, -42);
        shield.cubicTo(14, -32, 26, -30, 36, -30);
        shield.cubicTo(36, 4, 26, 28, 0, 42);
        shield.cubicTo(-26, 28, -36, 4, -36, -30);
        shield.cubicTo(-26, -30, -14, -32, 0, -42);
        p.drawPath(shield);
        p.drawPolyline(QPolygonF({QPointF(-14, 0), QPointF(-3, 12), QPointF(17, -12)}));
        break;
    }
    // Qt's drawArc angles are in sixteenths of a degree, so 90 * 16 is a quarter circle. Three
    // growing arcs rise from the upper right of the small box. The outer one spans only 10 to 80
    // degrees so it stays inside the 100-unit square.
    case TIcon::Zone: {
        p.drawRoundedRect(QRectF(-30, -8, 22, 40), 5, 5);
        p.drawArc(QRectF(-22, -34, 40, 40), 0 * 16, 90 * 16);
        p.drawArc(QRectF(-34, -46, 64, 64), 0 * 16, 90 * 16);
        p.drawArc(QRectF(-46, -58, 88, 88), 10 * 16, 70 * 16);
        break;
    }
    case TIcon::User: {
        p.drawEllipse(QPointF(0, -18), 17, 17);
        QPainterPath body;
        body.moveTo(-34, 40);
        body.cubicTo(-34, 10, -18, 4, 0, 4);
        body.cubicTo(18, 4, 34, 10, 34, 40);
        body.closeSubpath();
        p.drawPath(body);
        break;
    }
    case TIcon::Door: {
        p.drawRect(QRectF(-28, -42, 56, 84));
        // The door leaf stands ajar inside the frame. The brush is set only after these outlines
        // so they stay hollow and just the knob is filled.
        p.drawPolygon(QPolygonF({QPointF(-28, -42), QPointF(10, -32), QPointF(10, 50), QPointF(-28, 42)}));
        p.setBrush(colour);
        p.drawEllipse(QPointF(2, 6), 3, 3);
        break;
    }
    case TIcon::FloorPlan: {
        p.drawRect(QRectF(-40, -34, 80, 68));
        p.drawLine(QPointF(-6, -34), QPointF(-6, -4));
        p.drawLine(QPointF(-40, 4), QPointF(-18, 4));
        p.drawLine(QPointF(-6, 16), QPointF(-6, 34));
        p.drawLine(QPointF(10, 4), QPointF(40, 4));
        break;
    }
    case TIcon::Schedule: {
        p.drawEllipse(QPointF(0, 0), 38, 38);
        p.drawLine(QPointF(0, 0), QPointF(0, -24));
        p.drawLine(QPointF(0, 0), QPointF(18, 10));
        break;
    }
    case TIcon::UtilityKey: {
        p.drawEllipse(QPointF(-20, -14), 18, 18);
        p.drawLine(QPointF(-7, -1), QPointF(34, 40));
        p.drawLine(QPointF(20, 26), QPointF(30, 16));
        p.drawLine(QPointF(28, 34), QPointF(36, 26));
        break;
    }
    case TIcon::Phone: {
        p.drawRoundedRect(QRectF(-24, -42, 48, 84), 9, 9);
        p.drawLine(QPointF(-8, -32), QPointF(8, -32));
        p.setBrush(colour);
        p.drawEllipse(QPointF(0, 30), 4, 4);
        break;
    }
    case TIcon::Module: {
        p.drawRoundedRect(QRectF(-26, -26, 52, 52), 5, 5);
        p.drawRect(QRectF(-10, -10, 20, 20));
        // i runs from -1 to 1, giving offsets -14, 0 and 14. Three pins therefore stick out of
        // each of the chip's four sides, from 26 to 40 units out.
        for (int i = -1; i <= 1; ++i) {
            const double o = i * 14.0;
            p.drawLine(QPointF(o, -26), QPointF(o, -40));
            p.drawLine(QPointF(o, 26), QPointF(o, 40));
            p.drawLine(QPointF(-26, o), QPointF(-40, o));
            p.drawLine(QPointF(26, o), QPointF(40, o));
        }
        break;
    }
    case TIcon::Output: {
        // A lightning bolt as one closed six-point polygon, drawn unfilled like the other icons.
        p.drawPolygon(QPolygonF(
            {QPointF(8, -44), QPointF(-24, 6), QPointF(-2, 6), QPointF(-10, 44), QPointF(24, -8), QPointF(2, -8)}));
        break;
    }
    case TIcon::Keypad: {
        p.drawRoundedRect(QRectF(-32, -42, 64, 84), 8, 8);
        // The nine key dots are filled and sit in a 3 x 3 grid at x = -16, 0, 16 and y = -14, 2,
        // 18. The brush is cleared again before the display line above them.
        p.setBrush(colour);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                p.drawEllipse(QPointF(-16 + col * 16, -14 + row * 16), 3.5, 3.5);
            }
        }
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(-16, -30), QPointF(16, -30));
        break;
    }
    case TIcon::Siren: {
        QPainterPath dome;
        dome.moveTo(-26, 26);
        dome.lineTo(-26, 0);
        // The path is at the left end (-26, 0) of the arc's box. A sweep of -180 degrees (arcTo
        // takes whole degrees) runs clockwise over the top to (26, 0), forming the dome before the
        // right side drops back down.
        dome.arcTo(QRectF(-26, -26, 52, 52), 180, -180);
        dome.lineTo(26, 26);
        p.drawPath(dome);
        p.drawLine(QPointF(-36, 28), QPointF(36, 28));
        p.drawLine(QPointF(0, -36), QPointF(0, -44));
        p.drawLine(QPointF(-32, -22), QPointF(-38, -28));
        p.drawLine(QPointF(32, -22), QPointF(38, -28));
        break;
    }
    }
    p.restore();
}

// --- Shared parts of the KAV screens: dark navy, square tiles, word under the icon.

const QColor KavBackTop(16, 38, 72);
const QColor KavBackBottom(9, 22, 44);
const QColor KavBar(6, 15, 31);
const QColor KavTile(38, 86, 145);
const QColor KavTileLight(52, 110, 180);
// The amber used for the status bar rule, its shield icon and the utility key caps.
const QColor KavAccent(255, 176, 32);

// One vertical gradient over the whole screen. Pages draw it first and paint everything else over
// it.
void KavBackground(QPainter& p) {
    QLinearGradient back(0, 0, 0, ScreenHeight);
    back.setColorAt(0, KavBackTop);
    back.setColorAt(1, KavBackBottom);
    p.fillRect(0, 0, ScreenWidth, ScreenHeight, back);
}

// The KAV status bar: the site name on the left, the clock on the right, an amber rule.
void KavStatusBar(QPainter& p, const QString& title = SiteName) {
    // The bar is 30 places tall, with a 2-place amber rule at 30, so page content is placed from y
    // 40 or 44 downward.
    p.fillRect(0, 0, ScreenWidth, 30, KavBar);
    p.fillRect(0, 30, ScreenWidth, 2, KavAccent);
    DrawIcon(p, TIcon::Area, QRectF(8, 6, 18, 18), KavAccent);
    p.setPen(Qt::white);
    p.setFont(Cjk(14, true));
    p.drawText(QRectF(32, 0, 250, 30), Qt::AlignVCenter | Qt::AlignLeft, title);
    p.setFont(Latin(13));
    p.setPen(QColor(200, 214, 235));
    // The clock is right-aligned in a box that ends at 470, leaving a 10-place margin on the right
    // like the 12-place one on the left.
    p.drawText(QRectF(240, 0, 230, 30), Qt::AlignVCenter | Qt::AlignRight, DateTime);
}

// Draws one tile: a rounded box with a gradient lighter at the top, the icon in the upper part and
// the word below it. Inset by half a place, the 1-wide outline falls on whole places. The icon
// takes 42% of the shorter side, with its top 14% down; the word sits in a band 30% tall ending 6%
// above the bottom.
void KavTileAt(QPainter& p, const QRectF& r, TIcon icon, const QString& word, const QColor& fill = KavTile) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, fill.lighter(118));
    g.setColorAt(1, fill);
    p.setPen(QPen(fill.lighter(150), 1));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const double iconSize = std::min(r.width(), r.height()) * 0.42;
    DrawIcon(p, icon, QRectF(r.center().x() - iconSize / 2, r.top() + r.height() * 0.14, iconSize, iconSize),
             Qt::white);
    p.setPen(Qt::white);
    // Tall tiles get the larger word. A main menu tile is (216 - 10) / 2 = 103 tall, so it gets
    // 17; a zone list tile is 66 tall, so it gets 15.
    p.setFont(Cjk(r.height() > 90 ? 17 : 15, true));
    p.drawText(QRectF(r.left(), r.bottom() - r.height() * 0.36, r.width(), r.height() * 0.3), Qt::AlignCenter, word);
    p.restore();
}

struct TTile {
    TIcon Icon;
    QString Word;
};

// Lays tiles out row by row, left to right. The row count is rounded up: 8 tiles in 4 columns give
// 2 rows, and 2 tiles in 1 column give 2. Gaps are taken off before dividing, so in a 456-wide
// area with 4 columns and gap 10 each tile is (456 - 30) / 4 = 106.5 wide. An empty list draws
// nothing.
void KavTileGrid(QPainter& p, const QRectF& area, int columns, const std::vector<TTile>& tiles, double gap = 10) {
    const int rows = static_cast<int>((tiles.size() + columns - 1) / columns);
    const double w = (area.width() - gap * (columns - 1)) / columns;
    const double h = (area.height() - gap * (rows - 1)) / rows;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const int row = static_cast<int>(i) / columns;
        const int col = static_cast<int>(i) % columns;
        KavTileAt(p, QRectF(area.left() + col * (w + gap), area.top() + row * (h + gap), w, h), tiles[i].Icon,
                  tiles[i].Word);
    }
}

// A darker disc 1.5 places larger is drawn under the dot, which gives it an outline without using
// a pen.
void StatusDot(QPainter& p, const QPointF& centre, const QColor& colour, double radius = 6) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour.darker(140));
    p.drawEllipse(centre, radius + 1.5, radius + 1.5);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

// The three dot colours used for area and zone states on every page.
const QColor Green(46, 184, 92);
const QColor Red(226, 60, 52);
const QColor Amber(245, 166, 35);

// KAV home page: eight tiles in two rows.
QImage KavMainMenu() {
    // The black fill is fully covered by the background gradient drawn next.
    QImage image = NewImage(ScreenWidth, ScreenHeight, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    KavBackground(p);
    KavStatusBar(p);
    // Eight tiles in four columns give two rows of 106.5 x 103 tiles under the status bar.
    KavTileGrid(p, QRectF(12, 44, 456, 216), 4,
                {{TIcon::Area, Areas},
                 {TIcon::Zone, Zones},
                 {TIcon::User, Users},
                 {TIcon::Door, Doors},
                 {TIcon::FloorPlan, FloorPlans},
                 {TIcon::Schedule, Schedules},
                 {TIcon::UtilityKey, UtilityKeys},
                 {TIcon::Phone, Phones}});
    return image;
}

// KAV home page with the areas' state down the left and three tiles on the right.
QImage KavAreaStatus() {
    QImage image = NewImage(ScreenWidth, ScreenHeight, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    KavBackground(p);
    KavStatusBar(p);
    // The left half of the page holds the area list; the right half from x 256 holds the tiles.
    const QRectF panel(12, 44, 232, 216);
    p.setPen(QPen(QColor(60, 96, 146), 1));
    p.setBrush(QColor(12, 30, 58));
    p.drawRoundedRect(panel, 8, 8);
    p.setFont(Cjk(15, true));
    p.setPen(KavAccent);
    p.drawText(QRectF(panel.left() + 14, panel.top() + 6, 200, 26), Qt::AlignVCenter | Qt::AlignLeft, Areas);
    // One state colour for each of the four area rows, in row order.
    const QColor states[] = {Green, Red, Green, Amber};
    for (int i = 0; i < 4; ++i) {
        // The rows start 40 below the panel top and are 43 apart: y = 84, 127, 170, 213. Each is
        // 42 tall, so the last one ends at 255, inside the panel's bottom at 260.
        const double y = panel.top() + 40 + i * 43;
        p.setPen(QColor(60, 96, 146));
        p.drawLine(QPointF(panel.left() + 10, y), QPointF(panel.right() - 10, y));
        StatusDot(p, QPointF(panel.left() + 26, y + 21), states[i]);
        p.setPen(Qt::white);
        p.setFont(Cjk(16));
        p.drawText(QRectF(panel.left() + 44, y, 170, 42), Qt::AlignVCenter | Qt::AlignLeft,
                   Areas + QStringLiteral(" %1").arg(i + 1));
    }
    // Four tiles in two columns on the right, each (212 - 10) / 2 = 101 wide and 103 tall.
    KavTileGrid(p, QRectF(256, 44, 212, 216), 2,
                {{TIcon::Zone, Zones}, {TIcon::User, Users}, {TIcon::FloorPlan, FloorPlans}, {TIcon::Door, Doors}});
    return image;
}

// KAV home page in the lighter "steel" skin: six large tiles.
QImage KavLargeTiles() {
    QImage image = NewImage(ScreenWidth, ScreenHeight, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient back(0, 0, 0, ScreenHeight);
    back.setColorAt(0, QColor(58, 70, 88));
    back.setColorAt(1, QColor(30, 38, 50));
    p.fillRect(image.rect(), back);
    KavStatusBar(p);
    const std::vector<TTile> tiles{{TIcon::Area, Areas}, {TIcon::Zone, Zones},         {TIcon::User, Users},
                                   {TIcon::Door, Doors}, {TIcon::Schedule, Schedules}, {TIcon::Module, Modules}};
    // Each large tile gets its own fill, in the same order as the tiles above.
    const QColor fills[] = {QColor(38, 86, 145), QColor(28, 120, 130), QColor(96, 72, 150),
                            QColor(150, 96, 40), QColor(60, 120, 70),  QColor(110, 110, 120)};
    // The same grid KavTileGrid would make with three columns: w = (456 - 20) / 3 ≈ 145.3 and h =
    // 103, with i % 3 as the column and i / 3 as the row. It is placed by hand so each tile can
    // take its own colour.
    for (int i = 0; i < 6; ++i) {
        const double w = (456 - 2 * 10) / 3.0;
        const double h = (216 - 10) / 2.0;
        KavTileAt(p, QRectF(12 + (i % 3) * (w + 10), 44 + (i / 3) * (h + 10), w, h), tiles[i].Icon, tiles[i].Word,
                  fills[i]);
    }
    return image;
}

// KAV floor plan page: a plan with its zones marked.
QImage KavFloorPlan() {
    QImage image = NewImage(ScreenWidth, ScreenHeight, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    KavBackground(p);
    KavStatusBar(p, FloorPlans + QStringLiteral(" 01"));
    // The plan takes the left 340 places and leaves a 106-wide column at x 362 for two tiles.
    const QRectF plan(12, 44, 340, 216);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(232, 236, 242));
    p.drawRoundedRect(plan, 6, 6);
    p.setPen(QPen(QColor(70, 80, 96), 4, Qt::SolidLine, Qt::SquareCap));
    p.setBrush(Qt::NoBrush);
    // The walls are inset 16 from the plan card. They run from (28, 60) to (336, 244) in page
    // places, and the inner walls below are placed from that corner.
    const QRectF walls = plan.adjusted(16, 16, -16, -16);
    p.drawRect(walls);
    // The partition at 120 across is drawn in two pieces, leaving a doorway between 70 and 110
    // down.
    p.drawLine(QPointF(walls.left() + 120, walls.top()), QPointF(walls.left() + 120, walls.top() + 70));
    p.drawLine(QPointF(walls.left() + 120, walls.top() + 110), QPointF(walls.left() + 120, walls.bottom()));
    p.drawLine(QPointF(walls.left(), walls.top() + 96), QPointF(walls.left() + 70, walls.top() + 96));
    p.drawLine(QPointF(walls.left() + 200, walls.top()), QPointF(walls.left() + 200, walls.top() + 80));
    p.drawLine(QPointF(walls.left() + 200, walls.top() + 80), QPointF(walls.right(), walls.top() + 80));
    // The front door: a gap in the bottom wall with its swing.
    p.setPen(QPen(QColor(232, 236, 242), 6));
    p.drawLine(QPointF(walls.left() + 220, walls.bottom()), QPointF(walls.left() + 260, walls.bottom()));
    p.setPen(QPen(QColor(120, 130, 146), 1.5, Qt::DashLine));
    // A quarter circle of radius 40, the gap's width, centred on the gap's left end. It runs from
    // straight above that point round to its left, at 90 to 180 degrees.
    p.drawArc(QRectF(walls.left() + 180, walls.bottom() - 40, 80, 80), 90 * 16, 90 * 16);
    // Each marker's position inside the walls, its state colour and the zone number shown beneath
    // it.
    const struct {
        QPointF At;
        QColor State;
        int Zone;
    } zones[] = {{{walls.left() + 40, walls.top() + 40}, Green, 1},
                 {{walls.left() + 160, walls.top() + 40}, Green, 2},
                 {{walls.left() + 260, walls.top() + 36}, Red, 3},
                 {{walls.left() + 40, walls.top() + 140}, Green, 4},
                 {{walls.left() + 250, walls.bottom() - 50}, Amber, 5}};
    for (const auto& zone : zones) {
        StatusDot(p, zone.At, zone.State, 7);
        p.setPen(QColor(40, 48, 60));
        p.setFont(Cjk(12));
        p.drawText(QRectF(zone.At.x() - 40, zone.At.y() + 8, 80, 20), Qt::AlignCenter,
                   Zones + QStringLiteral(" %1").arg(zone.Zone, 3, 10, QLatin1Char('0')));
    }
    // Two tiles stacked in the 106-wide column, each 103 tall.
    KavTileGrid(p, QRectF(362, 44, 106, 216), 1, {{TIcon::Area, Areas}, {TIcon::Zone, Zones}});
    return image;
}

// KAV utility keys page: eight numbered keys.
QImage KavUtilityKeys() {
    QImage image = NewImage(ScreenWidth, ScreenHeight, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    KavBackground(p);
    KavStatusBar(p, UtilityKeys);
    for (int i = 0; i < 8; ++i) {
        // The same cell size as the main menu grid: (456 - 30) / 4 = 106.5 by 103.
        const double w = (456 - 3 * 10) / 4.0;
        const double h = (216 - 10) / 2.0;
        const QRectF r(12 + (i % 4) * (w + 10), 44 + (i / 4) * (h + 10), w, h);
        p.setPen(QPen(KavTileLight, 1));
        p.setBrush(QColor(24, 56, 98));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        // A round key cap with its number.
        p.setPen(Qt::NoPen);
        p.setBrush(KavAccent);
        // The cap is centred 38 below the tile top with radius 24. The number's box runs from top
        // + 14 to top + 62, exactly the cap's square, so the number is centred on it.
        p.drawEllipse(QPointF(r.center().x(), r.top() + 38), 24, 24);
        p.setPen(KavBar);
        p.setFont(Latin(22, true));
        p.drawText(QRectF(r.center().x() - 24, r.top() + 14, 48, 48), Qt::AlignCenter, QString::number(i + 1));
        p.setPen(Qt::white);
        p.setFont(Cjk(14, true));
        p.drawText(QRectF(r.left(), r.bottom() - 34, r.width(), 26), Qt::AlignCenter,
                   UtilityKeys + QStringLiteral(" %1").arg(i + 1));
    }
    return image;
}

// KAV zone list: two columns of zones with their state, tiles along the bottom.
QImage KavZoneList() {
    QImage image = NewImage(ScreenWidth, ScreenHeight, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    KavBackground(p);
    KavStatusBar(p, Zones);
    const QColor states[] = {Green, Green, Red, Green, Green, Amber, Green, Green};
    for (int i = 0; i < 8; ++i) {
        // i / 4 picks the column and i % 4 the row, so zones 1 to 4 run down the left and 5 to 8
        // down the right. Rows are 38 apart from y 40, so the last ends at 186, above the tile
        // strip at 196.
        const QRectF row(12 + (i / 4) * 232, 40 + (i % 4) * 38, 224, 32);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(22, 50, 90));
        p.drawRoundedRect(row, 5, 5);
        StatusDot(p, QPointF(row.left() + 18, row.center().y()), states[i]);
        p.setPen(Qt::white);
        p.setFont(Cjk(15));
        p.drawText(row.adjusted(36, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   Zones + QStringLiteral(" %1").arg(i + 1, 3, 10, QLatin1Char('0')));
    }
    // A single row of four tiles, 66 tall, across the bottom.
    KavTileGrid(p, QRectF(12, 196, 456, 66), 4,
                {{TIcon::Area, Areas}, {TIcon::User, Users}, {TIcon::Door, Doors}, {TIcon::Phone, Phones}}, 10);
    return image;
}

// --- The DL/NX screens: light background, teal title bar, white cards with a
// round coloured badge beside the word.

const QColor DlnxBack(236, 240, 243);
const QColor DlnxBar(0, 121, 107);
const QColor DlnxText(38, 50, 56);

// The DL/NX bar is 34 tall, with no rule or icon, so its content starts lower than the KAV pages
// at 44 or 46.
void DlnxStatusBar(QPainter& p) {
    p.fillRect(0, 0, ScreenWidth, 34, DlnxBar);
    p.setPen(Qt::white);
    p.setFont(Cjk(15, true));
    p.drawText(QRectF(12, 0, 250, 34), Qt::AlignVCenter | Qt::AlignLeft, SiteName);
    p.setFont(Latin(13));
    p.drawText(QRectF(230, 0, 238, 34), Qt::AlignVCenter | Qt::AlignRight, DateTime);
}

// A translucent black copy shifted 2 places down is drawn under the white card as its shadow. save
// and restore keep the caller's pen and brush.
void Card(QPainter& p, const QRectF& r) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 28));
    p.drawRoundedRect(r.translated(0, 2), 10, 10);
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 10, 10);
    p.restore();
}

void Badge(QPainter& p, const QPointF& centre, double radius, TIcon icon, const QColor& colour) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
    // The icon's box is 1.24 radii square. Its diagonal, about 1.75 radii, stays inside the
    // badge's 2-radius width.
    DrawIcon(p, icon, QRectF(centre.x() - radius * 0.62, centre.y() - radius * 0.62, radius * 1.24, radius * 1.24),
             Qt::white);
    p.restore();
}

void DlnxCard(QPainter& p, const QRectF& r, TIcon icon, const QString& word, const QColor& colour) {
    Card(p, r);
    // A badge of radius 20 centred 32 in covers 12 to 52 across the card. The word starts 62 in,
    // past the badge.
    Badge(p, QPointF(r.left() + 32, r.center().y()), 20, icon, colour);
    p.setPen(DlnxText);
    p.setFont(Cjk(17, true));
    p.drawText(r.adjusted(62, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, word);
}

// DL/NX home page: the two areas in a large card, four cards beside them.
QImage DlnxHome() {
    QImage image = NewImage(ScreenWidth, ScreenHeight, DlnxBack);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    DlnxStatusBar(p);
    // The large card runs from y 46 to 260. Its badge sits near the top and the two area rows lie
    // below it.
    const QRectF big(12, 46, 190, 214);
    Card(p, big);
    Badge(p, QPointF(big.center().x(), big.top() + 52), 34, TIcon::Area, DlnxBar);
    const QColor states[] = {Green, Red};
    for (int i = 0; i < 2; ++i) {
        // The rows start 104 below the card top and are 50 apart, each 42 tall: y = 150 to 192 and
        // 200 to 242.
        const QRectF row(big.left() + 14, big.top() + 104 + i * 50, big.width() - 28, 42);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 244, 246));
        p.drawRoundedRect(row, 8, 8);
        StatusDot(p, QPointF(row.left() + 18, row.center().y()), states[i]);
        p.setPen(DlnxText);
        p.setFont(Cjk(16, true));
        p.drawText(row.adjusted(36, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   Areas + QStringLiteral(" %1").arg(i + 1));
    }
    const struct {
        TIcon Icon;
        QString Word;
        QColor Colour;
    } cards[] = {{TIcon::Zone, Zones, QColor(3, 155, 229)},
                 {TIcon::User, Users, QColor(124, 77, 255)},
                 {TIcon::Output, Outputs, QColor(251, 140, 0)},
                 {TIcon::FloorPlan, FloorPlans, QColor(67, 160, 71)}};
    for (int i = 0; i < 4; ++i) {
        // The cards fill x 214 to 468 in two columns of (468 - 214 - 10) / 2 = 122 and two rows of
        // (214 - 10) / 2 = 102.
        const double w = (468 - 214 - 10) / 2.0;
        const double h = (214 - 10) / 2.0;
        DlnxCard(p, QRectF(214 + (i % 2) * (w + 10), 46 + (i / 2) * (h + 10), w, h), cards[i].Icon, cards[i].Word,
                 cards[i].Colour);
    }
    return image;
}

// DL/NX zone page: a list of zones with a navigation bar along the bottom.
QImage DlnxZones() {
    QImage image = NewImage(ScreenWidth, ScreenHeight, DlnxBack);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    DlnxStatusBar(p);
    const QColor states[] = {Green, Green, Red, Green, Amber, Green};
    for (int i = 0; i < 6; ++i) {
        // Two columns 233 apart and rows 50 apart give three rows at y 44, 94 and 144. The last
        // ends at 186, above the navigation bar at 202.
        const QRectF row(12 + (i % 2) * 233, 44 + (i / 2) * 50, 223, 42);
        Card(p, row);
        StatusDot(p, QPointF(row.left() + 20, row.center().y()), states[i]);
        p.setPen(DlnxText);
        p.setFont(Cjk(16));
        p.drawText(row.adjusted(40, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   Zones + QStringLiteral(" %1").arg(i + 1, 2, 10, QLatin1Char('0')));
        // A switch showing whether the zone is bypassed.
        const QRectF track(row.right() - 52, row.center().y() - 10, 38, 20);
        p.setPen(Qt::NoPen);
        // Only the fifth zone (i == 4) is shown switched on: a teal track with the knob at its
        // right end. The others are grey with the knob on the left.
        p.setBrush(i == 4 ? DlnxBar : QColor(200, 206, 212));
        p.drawRoundedRect(track, 10, 10);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(i == 4 ? track.right() - 10 : track.left() + 10, track.center().y()), 8, 8);
    }
    // Navigation bar with the current page marked.
    const QRectF nav(0, 202, ScreenWidth, 70);
    p.fillRect(nav, Qt::white);
    p.fillRect(QRectF(0, 202, ScreenWidth, 1), QColor(200, 206, 212));
    const struct {
        TIcon Icon;
        QString Word;
    } items[] = {{TIcon::Area, Areas},     {TIcon::Zone, Zones},     {TIcon::User, Users},
                 {TIcon::Output, Outputs}, {TIcon::Keypad, Keypads}, {TIcon::Siren, Sirens}};
    // Six cells of 80 places each share the full screen width.
    const double w = ScreenWidth / 6.0;
    for (int i = 0; i < 6; ++i) {
        const QRectF cell(i * w, nav.top(), w, nav.height());
        // The zone item is marked current, because this is the zone page.
        const bool current = i == 1;
        const QColor colour = current ? DlnxBar : QColor(96, 110, 120);
        if (current) {
            // The current cell gets a 3-place teal bar along its top, inset 12 from each side.
            p.fillRect(QRectF(cell.left() + 12, nav.top(), cell.width() - 24, 3), DlnxBar);
        }
        DrawIcon(p, items[i].Icon, QRectF(cell.center().x() - 14, nav.top() + 10, 28, 28), colour);
        p.setPen(colour);
        p.setFont(Cjk(13, current));
        p.drawText(QRectF(cell.left(), nav.top() + 40, cell.width(), 24), Qt::AlignCenter, items[i].Word);
    }
    return image;
}

// --- The About box banner. The pure fuchsia outside the rounded outline is the
// colour the window treats as transparent.

QImage AboutBanner() {
    const int width = 601;
    const int height = 258;
    // Everything not painted by the outline below stays pure fuchsia.
    QImage image = NewImage(width, height, QColor(255, 0, 255));
    QPainter p(&image);
    // The outline is filled without smoothing: a blended edge would leave a pink fringe.
    const QRectF outline(0, 0, width, height);
    QPainterPath shape;
    shape.addRoundedRect(outline, 14, 14);
    QLinearGradient back(0, 0, width, height);
    back.setColorAt(0, QColor(14, 40, 82));
    back.setColorAt(1, QColor(28, 76, 140));
    // Antialiasing is still off here; it is turned on only after this fill, so the rounded outline
    // is filled with hard edges.
    p.fillPath(shape, back);

    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Clipping to the outline keeps the glow, circles and text inside it. Smoothed edges along the
    // clip can still blend into the fuchsia, and the mask pass below deals with that.
    p.setClipPath(shape);
    // Soft light and a band of lighter blue across the right side.
    QRadialGradient glow(QPointF(470, 70), 260);
    glow.setColorAt(0, QColor(120, 170, 230, 90));
    glow.setColorAt(1, QColor(120, 170, 230, 0));
    p.fillRect(outline, glow);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 14));
    // Two faint white circles lie mostly below the bottom edge. After clipping, only their upper
    // arcs show across the lower right.
    p.drawEllipse(QPointF(520, 300), 230, 230);
    p.drawEllipse(QPointF(560, 330), 180, 180);

    // A small touchscreen: a bezel with a screen of tiles.
    const QRectF bezel(382, 30, 190, 120);
    p.setBrush(QColor(10, 18, 32));
    p.setPen(QPen(QColor(150, 170, 200), 1.5));
    p.drawRoundedRect(bezel, 10, 10);
    // The screen is inset 12 in the bezel, making it 166 x 96.
    const QRectF screen = bezel.adjusted(12, 12, -12, -12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 46, 86));
    p.drawRect(screen);
    p.fillRect(QRectF(screen.left(), screen.top(), screen.width(), 10), QColor(6, 15, 31));
    p.fillRect(QRectF(screen.left(), screen.top() + 10, screen.width(), 1.5), QColor(255, 176, 32));
    const TIcon icons[] = {TIcon::Area,      TIcon::Zone,     TIcon::User,       TIcon::Door,
                           TIcon::FloorPlan, TIcon::Schedule, TIcon::UtilityKey, TIcon::Phone};
    for (int i = 0; i < 8; ++i) {
        // Tile width (166 - 8 - 12) / 4 = 36.5 and height (96 - 16 - 8) / 2 = 36. The tiles start
        // 16 below the screen top, under the 10-place bar and its rule.
        const double w = (screen.width() - 8 - 3 * 4) / 4.0;
        const double h = (screen.height() - 16 - 4 - 4) / 2.0;
        const QRectF tile(screen.left() + 4 + (i % 4) * (w + 4), screen.top() + 16 + (i / 4) * (h + 4), w, h);
        p.setBrush(QColor(44, 98, 160));
        p.drawRoundedRect(tile, 3, 3);
        // The icon box is inset a quarter of the tile's width on each side and a fifth of its
        // height top and bottom.
        DrawIcon(p, icons[i], tile.adjusted(w * 0.25, h * 0.2, -w * 0.25, -h * 0.2), Qt::white);
    }

    // Product and company names.
    p.setPen(QColor(255, 176, 32));
    p.setFont(Latin(13, true));
    p.drawText(QRectF(34, 44, 330, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ORVANEX"));
    p.setPen(Qt::white);
    p.setFont(Latin(30, true));
    p.drawText(QRectF(32, 66, 350, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Touchscreen"));
    p.setFont(Latin(30));
    p.drawText(QRectF(32, 104, 350, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Nomenta"));
    p.fillRect(QRectF(34, 156, 60, 3), QColor(255, 176, 32));
    p.setPen(QColor(196, 212, 236));
    p.setFont(Latin(14));
    p.drawText(QRectF(34, 168, 330, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Orvanex Security Systems"));
    p.setPen(QColor(150, 172, 206));
    p.setFont(Latin(11));
    p.drawText(QRectF(34, 214, 330, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Labels for the touchscreen keypad"));
    // The painter is ended before the pixels are rewritten below, so its drawing is complete
    // first.
    p.end();

    // Smoothed drawing near the outline may have tinted a few fuchsia pixels; every
    // pixel outside the hard outline is made exact fuchsia again so that the window's
    // shape has no pink fringe.
    QImage inside(width, height, QImage::Format_RGB32);
    inside.fill(Qt::black);
    QPainter maskPainter(&inside);
    maskPainter.fillPath(shape, Qt::white);
    maskPainter.end();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Any position that is not pure white in the mask is reset to exact fuchsia.
            if (inside.pixel(x, y) != qRgb(255, 255, 255)) {
                image.setPixel(x, y, qRgb(255, 0, 255));
            }
        }
    }
    return image;
}

// --- The Info window's picture, between typing the labels and the transfer: the
// names go from the PC to the card and from the card to the touchscreen.

QImage InfoTransfer() {
    const int width = 600;
    const int height = 130;
    QImage image = NewImage(width, height, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor line(70, 90, 120);
    const QColor accent(96, 140, 193);

    // A monitor showing a two-column label grid.
    const QRectF monitor(40, 12, 150, 96);
    p.setPen(QPen(line, 2));
    p.setBrush(QColor(245, 247, 250));
    p.drawRoundedRect(monitor, 6, 6);
    // The label grid is inset in the monitor, with more room at the bottom. It has an 11-place
    // header band.
    const QRectF grid = monitor.adjusted(10, 10, -10, -16);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(190, 200, 214), 1));
    p.drawRect(grid);
    p.fillRect(QRectF(grid.left(), grid.top(), grid.width(), 11), QColor(220, 228, 240));
    for (int i = 1; i < 5; ++i) {
        const double y = grid.top() + 11 + i * 11.5;
        p.drawLine(QPointF(grid.left(), y), QPointF(grid.right(), y));
    }
    p.drawLine(QPointF(grid.center().x(), grid.top()), QPointF(grid.center().x(), grid.bottom()));
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    for (int i = 0; i < 4; ++i) {
        // The bars in the right column have widths 20 + (i * 13) % 30, which gives 20, 33, 46 and
        // 29 for a ragged look. The left column uses fixed 36-wide grey bars, so the brush swaps
        // colour on each pass.
        p.drawRoundedRect(QRectF(grid.center().x() + 5, grid.top() + 14 + i * 11.5, 20 + (i * 13) % 30, 5), 2, 2);
        p.setBrush(QColor(170, 180, 196));
        p.drawRoundedRect(QRectF(grid.left() + 5, grid.top() + 14 + i * 11.5, 36, 5), 2, 2);
        p.setBrush(accent);
    }
    p.setPen(QPen(line, 2));
    // The monitor's stand: a post down from the screen's bottom and a foot line at 119.
    p.drawLine(QPointF(115, monitor.bottom()), QPointF(115, 118));
    p.drawLine(QPointF(90, 119), QPointF(140, 119));

    // The dashed shaft stops 10 short of x2, under the 14-long filled head whose point is at x2.
    // It is used twice: from the monitor to the card, then from the card to the touchscreen.
    auto arrow = [&](double x1, double x2, double y) {
        p.setPen(QPen(accent, 3, Qt::DashLine, Qt::RoundCap));
        p.drawLine(QPointF(x1, y), QPointF(x2 - 10, y));
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawPolygon(QPolygonF({QPointF(x2, y), QPointF(x2 - 14, y - 8), QPointF(x2 - 14, y + 8)}));
    };
    arrow(210, 260, 60);

    // The micro SD card.
    QPainterPath card;
    // The card's outline, with a step on its upper left edge from (272, 46) to (280, 40).
    card.moveTo(280, 24);
    card.lineTo(318, 24);
    card.lineTo(318, 96);
    card.lineTo(272, 96);
    card.lineTo(272, 46);
    card.lineTo(280, 40);
    card.closeSubpath();
    p.setPen(QPen(line, 2));
    p.setBrush(QColor(52, 60, 74));
    p.drawPath(card);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 190, 80));
    for (int i = 0; i < 5; ++i) {
        // Five gold contacts 6.5 places apart across the top of the card.
        p.drawRect(QRectF(283 + i * 6.5, 28, 4, 10));
    }
    p.setPen(Qt::white);
    p.setFont(Latin(11, true));
    p.drawText(QRectF(272, 60, 46, 20), Qt::AlignCenter, QStringLiteral("SD"));

    arrow(338, 388, 60);

    // The touchscreen on the wall.
    const QRectF bezel(408, 14, 150, 92);
    p.setPen(QPen(line, 2));
    p.setBrush(QColor(30, 36, 46));
    p.drawRoundedRect(bezel, 8, 8);
    const QRectF screen = bezel.adjusted(10, 10, -10, -10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 46, 86));
    p.drawRect(screen);
    p.fillRect(QRectF(screen.left(), screen.top(), screen.width(), 9), QColor(6, 15, 31));
    for (int i = 0; i < 8; ++i) {
        // The screen is 130 x 72. Tiles are (130 - 16) / 4 = 28.5 wide and (72 - 21) / 2 = 25.5
        // tall, under a 9-place bar.
        const double w = (screen.width() - 4 - 3 * 4) / 4.0;
        const double h = (screen.height() - 13 - 4 - 4) / 2.0;
        p.setBrush(QColor(44, 98, 160));
        p.drawRoundedRect(QRectF(screen.left() + 4 + (i % 4) * (w + 4), screen.top() + 13 + (i / 4) * (h + 4), w, h), 2,
                          2);
    }
    return image;
}

} // namespace

// The program's icon at one size: the touchscreen keypad with a name tag on its
// screen and the micro SD card that carries the names to it. Drawn on a 256-unit
// square; small sizes leave out the fine lines.
// The sizes of the icon the program and the desktop use (src/ui/resources/app.qrc and
// the installed icon theme folders list the same).
constexpr int AppIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The image is transparent ARGB, so the icon's corners show what lies behind it. All drawing uses
// the 256-unit square, scaled to size: 16 gives 0.0625. Sizes under 32, so 16 and 24, leave out
// the button, the text bars and the card contacts. They also enlarge the tag dot (radius 9 instead
// of 7) and the card outline (pen 10 instead of 6) so these survive the shrink.
QImage AppIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    const bool small = size < 32;

    // The keypad: a dark body with a rounded screen.
    const QRectF body(18, 30, 200, 196);
    QLinearGradient bodyFill(body.topLeft(), body.bottomLeft());
    bodyFill.setColorAt(0, QColor(0x3b, 0x48, 0x5a));
    bodyFill.setColorAt(1, QColor(0x22, 0x2b, 0x38));
    p.setPen(Qt::NoPen);
    p.setBrush(bodyFill);
    p.drawRoundedRect(body, 30, 30);
    // The screen is inset 18 at the top and sides but 40 at the bottom, leaving room for the
    // button 20 above the body's bottom.
    const QRectF screen = body.adjusted(18, 18, -18, -40);
    QLinearGradient screenFill(screen.topLeft(), screen.bottomRight());
    screenFill.setColorAt(0, QColor(0x2c, 0xa8, 0xd2));
    screenFill.setColorAt(1, QColor(0x14, 0x6c, 0x96));
    p.setBrush(screenFill);
    p.drawRoundedRect(screen, 14, 14);
    if (!small) {
        p.setBrush(QColor(0x8c, 0x9a, 0xad));
        p.drawEllipse(QPointF(body.center().x(), body.bottom() - 20), 7, 7);
    }

    // The name tag on the screen.
    QPainterPath tag;
    // The screen spans x 36 to 200 and y 48 to 186, so the tag box starts at (56, 78) and is 112 x
    // 76. The pentagon points left to the middle of its left edge, and its body starts 26 in.
    const QRectF t(screen.left() + 20, screen.top() + 30, screen.width() - 52, screen.height() - 62);
    tag.moveTo(t.left() + 26, t.top());
    tag.lineTo(t.right(), t.top());
    tag.lineTo(t.right(), t.bottom());
    tag.lineTo(t.left() + 26, t.bottom());
    tag.lineTo(t.left(), t.center().y());
    tag.closeSubpath();
    p.setBrush(QColor(0xff, 0xff, 0xff));
    p.drawPath(tag);
    p.setBrush(QColor(0x14, 0x6c, 0x96));
    p.drawEllipse(QPointF(t.left() + 22, t.center().y()), small ? 9 : 7, small ? 9 : 7);
    if (!small) {
        p.setBrush(QColor(0x3b, 0x48, 0x5a));
        p.drawRoundedRect(QRectF(t.left() + 42, t.top() + 16, t.width() - 62, 13), 6, 6);
        p.setBrush(QColor(0x9a, 0xa6, 0xb5));
        p.drawRoundedRect(QRectF(t.left() + 42, t.bottom() - 29, t.width() - 92, 13), 6, 6);
    }

    // The micro SD card in front, at the lower right.
    QPainterPath card;
    // The card spans x 150 to 240 and y 130 to 242 and overhangs the body's lower right. Its
    // top-right corner is cut by a 30-unit diagonal, and the other three corners are rounded 10
    // with quadTo.
    const QRectF c(150, 130, 90, 112);
    card.moveTo(c.left() + 10, c.top());
    card.lineTo(c.right() - 30, c.top());
    card.lineTo(c.right(), c.top() + 30);
    card.lineTo(c.right(), c.bottom() - 10);
    card.quadTo(c.right(), c.bottom(), c.right() - 10, c.bottom());
    card.lineTo(c.left() + 10, c.bottom());
    card.quadTo(c.left(), c.bottom(), c.left(), c.bottom() - 10);
    card.lineTo(c.left(), c.top() + 10);
    card.quadTo(c.left(), c.top(), c.left() + 10, c.top());
    card.closeSubpath();
    QLinearGradient cardFill(c.topLeft(), c.bottomLeft());
    cardFill.setColorAt(0, QColor(0xff, 0xb3, 0x3d));
    cardFill.setColorAt(1, QColor(0xe8, 0x86, 0x0c));
    p.setPen(QPen(QColor(0x22, 0x2b, 0x38), small ? 10 : 6));
    p.setBrush(cardFill);
    p.drawPath(card);
    if (!small) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x8a, 0x4e, 0x05));
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(c.left() + 14 + i * 15, c.top() + 12, 9, 24), 2, 2);
    }
    p.end();
    return image;
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // The first argument is the output folder; without one, the pictures go to the current
    // directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // mkpath also makes missing parent folders, and it succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "cannot make " << folder << "\n";
        return 1;
    }
    // Each file name is paired with the function that draws it. Each function is called once per
    // ratio, after PictureRatio is set.
    const std::vector<std::pair<QString, std::function<QImage()>>> pictures{
        {QStringLiteral("kav-home-1.png"), KavMainMenu},    {QStringLiteral("kav-home-2.png"), KavAreaStatus},
        {QStringLiteral("kav-home-3.png"), KavLargeTiles},  {QStringLiteral("kav-home-4.png"), KavFloorPlan},
        {QStringLiteral("kav-home-5.png"), KavUtilityKeys}, {QStringLiteral("kav-home-6.png"), KavZoneList},
        {QStringLiteral("dlnx-home-1.png"), DlnxHome},      {QStringLiteral("dlnx-home-2.png"), DlnxZones},
        {QStringLiteral("about.png"), AboutBanner},         {QStringLiteral("info-transfer.png"), InfoTransfer},
    };
    bool ok = true;
    // PictureRatio is global state read by NewImage, so it must be set before each draw() call in
    // the loop.
    for (const int ratio : {1, 2}) {
        PictureRatio = ratio;
        for (const auto& [name, draw] : pictures) {
            const QString file =
                ratio == 1 ? name : QString(name).replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
            // Save is called before the && so every picture is attempted even after an earlier
            // write fails, and ok records any failure.
            ok = Save(draw(), folder, file) && ok;
        }
    }
    // AppIcon builds its image at exact pixel sizes without NewImage, so the icons have no @2x
    // copies and are named by size instead.
    PictureRatio = 1;
    for (int size : AppIconSizes) {
        // Each size gets its own file, such as nomenta-48.png for size 48.
        ok = Save(AppIcon(size), folder, QStringLiteral("nomenta-%1.png").arg(size)) && ok;
    }
    // The exit status is 1 when any folder or file could not be written.
    return ok ? 0 : 1;
}
