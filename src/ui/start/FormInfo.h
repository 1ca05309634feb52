#pragma once

#include <QDialog>

namespace nomenta {

class TLocalisation;

// The Info window: the product description and the five-step help of Getting
// Started, read-only. Controls: lblTitle, lblDescription, lblHelp, lblHelpDescription,
// lblStep1 to lblStep5 with lblStepText1 to lblStepText5, and the picture imgHelp
// between the third and fourth step.
class TfrmInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInfo(const TLocalisation& localisation, QWidget* parent = nullptr);
};

} // namespace nomenta
