/*
 * Lets a test check the order in which hooks run, across several probes sharing one journal, and
 * inspect the contacts they received.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/scene_object.h"

namespace sb::test {

/// Records every hook call as "label:hook" into a shared journal.
class Probe : public Behaviour {
  public:
    // The journal is held by reference, so it must outlive the probe.
    Probe(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    std::vector<Contact> triggers;
    std::vector<Contact> collisions;

  protected:
    void OnCreated() override { Note("created"); }
    void OnBeforeFirstFrame() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnFixedStep() override { Note("fixed"); }
    void OnAfterFrame() override { Note("after"); }
    // Keeps the contact and also journals the other object's name, so contact.other must not be
    // null.
    void OnTriggerContact(const Contact& contact) override {
        triggers.push_back(contact);
        Note("trigger:" + contact.other->name);
    }
    void OnCollisionContact(const Contact& contact) override {
        collisions.push_back(contact);
        Note("collision:" + contact.other->name);
    }

  private:
    void Note(const std::string& hook) { journal_.push_back(label_ + ":" + hook); }
    std::vector<std::string>& journal_;
    std::string label_;
};

}  // namespace sb::test
