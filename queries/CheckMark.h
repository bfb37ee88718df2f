#pragma once
// The picture of the control query buttons: one 32 x 16 bitmap of 16 colours holding two 16 x 16 images,
// the red check mark of an enabled button and the grey one of a disabled button. The colour of its
// lower-left pixel is transparent.

#include <QIcon>
#include <QImage>

namespace checkmark {

QImage bitmap(); // the whole 32 x 16 bitmap, the transparent colour already made transparent
QIcon icon();    // the left image for the enabled button, the right one for the disabled button

} // namespace checkmark
