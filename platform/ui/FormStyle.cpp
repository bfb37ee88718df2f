#include "FormStyle.h"

#include <QWidget>

namespace formstyle {

void setWindowFont(QWidget& window) {
    window.setFont(ui::font(mainFont));
}

} // namespace formstyle
