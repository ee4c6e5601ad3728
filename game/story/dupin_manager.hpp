#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/component.hpp"

namespace engine {
class Animator;
class UiText;
}  // namespace engine

// The reports gallery: unlocked reports can be opened, locked ones show their locked look and
// their buttons take no clicks.
class DupinManager : public engine::Component {
 public:
  // Each icon sits inside the report's button.
  std::vector<engine::Object*> dupinIcons;
  std::vector<engine::Object*> lockedDupinIcons;
  // The report panel; has an animator with the bool "Out".
  engine::Object* panelDupin = nullptr;
  std::vector<engine::Object*> dupinImages;
  engine::UiText* textTitleDupinReport = nullptr;
  engine::UiText* textDupinReport = nullptr;

  // Run time.
  std::array<bool, 9> dupinReports{};
  engine::Animator* dupinPanelAnimator = nullptr;

  void SetUIElements();
  // The report buttons: opens report `dupinIndex`; the feather report (8) is reported to
  // analytics the first time it is ever opened.
  void ShowDupinReportPanel(int dupinIndex);
  // The panel's close control.
  void HideDupinPanel();
  void PanelDupinOff();
  static std::string GetDupinName(int dupinIndex);

  void Start() override;

 private:
  bool closing_ = false;
};
