#pragma once

// ISerializedData: what SaveUtils needs of every save-data object.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "save/SaveSettingsAttribute.h"

namespace kel {

// What SaveUtils needs of every save-data object. The header accessors come first; the JSON hooks stand in
// for the reflection a C++ type does not have.
class ISerializedData {
public:
    virtual ~ISerializedData() = default;

    virtual void SetApplicationVersionAtLastSave(std::string version) = 0;
    virtual int32_t GetCurrentFileIdx() const = 0;
    virtual void SetCurrentFileIdx(int32_t index) = 0;
    virtual void OnBeforeSave() = 0;

    virtual void OnAfterLoad() = 0;
    // The whole document: header members first, then the deriving type's fields in declaration order.
    virtual nlohmann::ordered_json ToJson() const = 0;
    // Members missing from `document` keep their current values; unknown members are ignored. Throws on a
    // member of the wrong type.
    virtual void FromJson(const nlohmann::ordered_json& document) = 0;
    // Null when the type carries no save settings.
    virtual const SaveSettingsAttribute* SaveSettings() const = 0;
};

}  // namespace kel
