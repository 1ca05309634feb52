/*
 * Keeps the modified flag and announces each rise through OnChange; AssignFrom copies only the
 * kind tag, and only when asked.
 */
#include "document/BaseObject.h"

namespace nomenta {

void TBaseObject::SetModified(bool value) {
    modified_ = value;
    if (value && OnChange)
        OnChange(*this);
}

void TBaseObject::MarkModified() {
    SetModified(true);
}

void TBaseObject::AssignFrom(const TBaseObject& source, bool copyKind) {
    if (copyKind)
        KindGUID = source.KindGUID;
}

} // namespace nomenta
