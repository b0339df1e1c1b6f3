// IAPManager: the scripts' facade over the app's Java billing class
// com.google.pay.util.GoogleIAPUtils: each operation is one static call (a handle per call, released
// also on a throw; the Java exception reaches the calling script). The billing results come back
// from the Java side as native events. The component lives on the scene object "IAPManager", kept
// across scene loads. ProductData and ProductListData are the product records of the purchase
// events ("Method" stays null).
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace tabla {

struct ProductData {
  std::string id;
  std::string price;
  std::string priceCurrencyCode;
  double priceValue = 0;
  nlohmann::ordered_json ToJson() const;
};

struct ProductListData {
  std::optional<std::string> Method;
  std::string stateCode;
  std::vector<ProductData> dataList;
  std::string ToJson() const;
};

class IAPManager final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("IAPManager")

  static IAPManager* Instance();

  void IAPInit(const std::string& allProductIDJson);
  void IAPInit(const std::string& allProductIDJson, const std::string& googlePublicKey);
  void IAPPay(const std::string& info);
  void ConsumeProduct(const std::string& jsonStr);
  void QueryPurchases();
  void RefreshLocalPurchases();
  std::vector<std::string> IAPList() const { return {}; }
  void IAPVivoPay(const std::string& info) { (void)info; }

  static void RegisterType();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace tabla
