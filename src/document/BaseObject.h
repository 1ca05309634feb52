#pragma once

#include "document/Guid.h"

#include <functional>

namespace nomenta {

// The common base of labels and the document: a modified flag whose rise is
// announced, and the kind tag a stream uses to say what it holds.
class TBaseObject {
public:
    TBaseObject() = default;
    virtual ~TBaseObject() = default;
    // Labels and documents are referred to by their lists and windows; they never move.
    TBaseObject(const TBaseObject&) = delete;
    TBaseObject& operator=(const TBaseObject&) = delete;

    bool Modified() const { return modified_; }
    // Raises OnChange (when bound) each time the flag is set, even when it was
    // already set; clearing it raises nothing.
    void SetModified(bool value);
    virtual void MarkModified();

    // Copies KindGUID when copyKind is true. Descendants add their own fields.
    virtual void AssignFrom(const TBaseObject& source, bool copyKind);

    TGUID KindGUID;
    std::function<void(TBaseObject& sender)> OnChange;

private:
    bool modified_ = false;
};

} // namespace nomenta
