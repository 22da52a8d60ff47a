#pragma once

// SerializedData<T>: the base of every save-data type, with the header of each save file.

#include <cstdint>
#include <string>

#include "save/ISerializedData.h"
#include "save/SaveJson.h"

namespace kel {

// Base of every save-data type T (T derives from SerializedData<T>). Holds the two header members that start
// every save file; the deriving type writes and reads its own fields through WriteFields / ReadFields.
template <class T>
class SerializedData : public ISerializedData {
public:
    std::string applicationVersionAtLastSave;
    int32_t currentFileIdx = 0;

    void OnBeforeSave() override {}
    void OnAfterLoad() override {}

    nlohmann::ordered_json ToJson() const final {
        nlohmann::ordered_json document = nlohmann::ordered_json::object();
        document["applicationVersionAtLastSave"] = applicationVersionAtLastSave;
        document["currentFileIdx"] = currentFileIdx;
        WriteFields(document);
        return document;
    }

    // A member of the wrong type throws; so does a missing one: every file the writer makes has them all,
    // and reading `{}` as a valid, empty save would give up the player's progress for an older file's.
    void FromJson(const nlohmann::ordered_json& document) final {
        save_json::ReadString(document, "applicationVersionAtLastSave", applicationVersionAtLastSave);
        save_json::ReadInt32(document, "currentFileIdx", currentFileIdx);
        ReadFields(document);
        save_json::RequireMembers(document, ToJson());
    }

protected:
    // Appends the deriving type's fields, in declaration order.
    virtual void WriteFields(nlohmann::ordered_json& /*document*/) const {}
    // Reads them back; missing members keep their values, a member of the wrong type throws.
    virtual void ReadFields(const nlohmann::ordered_json& /*document*/) {}

private:
    void SetApplicationVersionAtLastSave(std::string version) final {
        applicationVersionAtLastSave = std::move(version);
    }
    int32_t GetCurrentFileIdx() const final { return currentFileIdx; }
    void SetCurrentFileIdx(int32_t index) final { currentFileIdx = index; }
    const SaveSettingsAttribute* SaveSettings() const final {
        if constexpr (HasSaveSettings<T>) {
            static constexpr SaveSettingsAttribute settings = T::saveSettings;
            return &settings;
        } else {
            return nullptr;
        }
    }
};

}  // namespace kel
