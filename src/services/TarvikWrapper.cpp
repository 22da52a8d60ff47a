/*
 * Passes level, event, transaction and remote parameter calls straight on to TarvikSdk, holding no
 * state of its own. Only the purchase form of SendTransaction reshapes its arguments.
 */
#include "services/TarvikWrapper.h"

#include "services/TarvikSdk.h"

namespace kel {

void TarvikWrapper::SendLevelStart(int levelNo) {
    TarvikSdk::LevelStarted(levelNo);
}
void TarvikWrapper::SendLevelComplete(int levelNo) {
    TarvikSdk::LevelCompleted(levelNo);
}
void TarvikWrapper::SendLevelFailed(int levelNo) {
    TarvikSdk::LevelFailed(levelNo);
}
void TarvikWrapper::SendEvent(const std::string& type, int level) {
    TarvikSdk::CustomEvent(type, level);
}

void TarvikWrapper::SendTransaction(const std::string& type, int level, int64_t amount, int64_t finalAmount,
                                    const std::string& source) {
    TarvikSdk::Transaction(type, level, amount, finalAmount, source);
}

// A price of 50 with 120 left is recorded as amount -50 and finalAmount 120. The price is widened
// before it is negated, so even the smallest int has a valid opposite. The position of the first
// integer argument tells this overload from the other one.
void TarvikWrapper::SendTransaction(const std::string& currencyType, const std::string& itemName, int price,
                                    int remainingCurrency, int level) {
    TarvikSdk::Transaction(currencyType, level, -static_cast<int64_t>(price), remainingCurrency, itemName);
}

std::string TarvikWrapper::GetRemoteString(const std::string& key, const std::string& defaultValue) {
    return TarvikSdk::RemoteString(key, defaultValue);
}
int TarvikWrapper::GetRemoteInt(const std::string& key, int defaultValue) {
    return TarvikSdk::RemoteInt(key, defaultValue);
}
int64_t TarvikWrapper::GetRemoteLong(const std::string& key, int64_t defaultValue) {
    return TarvikSdk::RemoteLong(key, defaultValue);
}

}  // namespace kel
