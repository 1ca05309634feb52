#pragma once

#include "document/LabelCategories.h"

#include <QDialog>

#include <functional>
#include <vector>

class QScrollArea;
class QWidget;

namespace nomenta {

class TLocalisation;
class TPictureTile;

// The panel type chooser: pictures of the touchscreen's home page for each panel
// family, so that a user who does not know the family can pick it by its look.
// KAV pictures (imgKAV_1 to imgKAV_6) fill the left column, DL/NX pictures
// (imgDLNX_1, imgDLNX_2) the right one; imgKAV_3 to imgKAV_6 stay hidden until the
// link lblViewMore (in its panel pnlViewMore) is clicked. The picture area is
// sbxPictures.
//
// The window frees itself when it closes, so it must be created with new; Choose
// does that and is the way to use it.
class TfrmViewProduct : public QDialog {
    Q_OBJECT
public:
    explicit TfrmViewProduct(const TLocalisation& localisation, QWidget* parent = nullptr);

    // pfKAV or pfDLNX once a picture was clicked, pfNone until then.
    TPanelFamily Choice() const { return choice_; }

    const std::vector<TPictureTile*>& KAVPictures() const { return kavPictures_; }
    const std::vector<TPictureTile*>& DLNXPictures() const { return dlnxPictures_; }

    // Shows the chooser modally, centred on the screen, and returns the family of the
    // picture clicked, or pfNone when the window was closed in any other way.
    static TPanelFamily Choose(const TLocalisation& localisation, QWidget* parent);

    // Tests only: the next Choose answers through this function instead of the modal
    // loop (the window built, not shown) and returns its value. Used once, then
    // cleared; an empty function clears it.
    static void SetNextAnswerForTests(std::function<TPanelFamily(TfrmViewProduct&)> answer);

private:
    void PictureClicked(TPanelFamily family);
    void ShowMoreExamples();
    QWidget* BuildHeader(const TLocalisation& localisation);
    QWidget* BuildPictures(const QString& pictureName);
    QWidget* BuildMoreExamples(const TLocalisation& localisation);

    TPanelFamily choice_ = pfNone;
    std::vector<TPictureTile*> kavPictures_;
    std::vector<TPictureTile*> dlnxPictures_;
    QScrollArea* pictureArea_ = nullptr;
    QWidget* moreExamples_ = nullptr;
};

} // namespace nomenta
