/*
 * Turns each lifecycle call on a component into one text line, label, dot, moment, so that a test
 * can read the order of calls across several components from a single list.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/component.hpp"

// A component that writes each moment it receives into a shared journal.
class Recorder : public engine::Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Note(const std::string& moment) { journal_.push_back(label_ + "." + moment); }

 private:
  // Held by reference: the journal must outlive the recorders that write to it.
  std::vector<std::string>& journal_;
  std::string label_;
};

class EarlyRecorder : public Recorder {
 public:
  static constexpr int executionOrder = -10;
  using Recorder::Recorder;
};
