#pragma once

// TarvikWrapper: a static facade over the analytics SDK.

#include <cstdint>
#include <string>

namespace kel {

// Static facade over the analytics SDK: level, event and transaction calls and remote parameters.
class TarvikWrapper {
public:
    static void SendLevelStart(int levelNo);
    static void SendLevelComplete(int levelNo);
    static void SendLevelFailed(int levelNo);
    static void SendEvent(const std::string& type, int level);
    static void SendTransaction(const std::string& type, int level, int64_t amount, int64_t finalAmount,
                                const std::string& source);
    // A purchase: the price is sent as a negative amount, the item as the source.
    static void SendTransaction(const std::string& currencyType, const std::string& itemName, int price,
                                int remainingCurrency, int level);

    static std::string GetRemoteString(const std::string& key, const std::string& defaultValue);
    static int GetRemoteInt(const std::string& key, int defaultValue);
    static int64_t GetRemoteLong(const std::string& key, int64_t defaultValue);
};

}  // namespace kel
