/*
 * Passes a click to the listeners only while the button accepts one.
 */
#include "ui/ButtonWidget.h"

namespace kel {

void ButtonWidget::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    onClick_.Invoke();
}

}  // namespace kel
