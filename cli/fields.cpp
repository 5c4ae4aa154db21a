/*
 * Picks the input rows out of the design library's field table, finds them by name, and runs the
 * core and windings calculations on a set of field texts. The lookups return null for an unknown
 * name. Press and OutputsOf both put the core before the windings.
 */
#include "fields.h"

#include "kevris/design/choice_rules.h"
#include "kevris/failures.h"

namespace kevris::cli {

std::vector<const TypedField*> TypedFields() {
  std::vector<const TypedField*> inputs;
  for (const TypedField& info : design::FieldTable())
    if (info.input) inputs.push_back(&info);
  return inputs;
}

const TypedField* FindTypedField(std::string_view name) {
  for (const TypedField* input : TypedFields())
    if (name == input->option || name == input->alias) return input;
  return nullptr;
}

const TypedField* FindColumn(std::string_view name) {
  if (name.size() > 4 && (name.substr(0, 4) == "Edit" || name.substr(0, 4) == "edit")) {
    // The option names have a small "edit", so the column Edit1 is looked up as edit1.
    std::string lowered = "edit";
    lowered += name.substr(4);
    return FindTypedField(lowered);
  }
  for (const TypedField* input : TypedFields())
    if (name == input->alias) return input;
  return nullptr;
}

void Press(Buttons buttons, FieldTexts& fields, Outcome& outcome) {
  // An Outcome can be used again for the next case, so what an earlier run left goes first.
  outcome.written.clear();
  outcome.failure.reset();
  const FieldWriter record = [&](Field field, const std::string& text) {
    outcome.written.emplace_back(field, text);
  };
  try {
    // With Both, a throw from the core leaves the windings unrun, while the texts recorded before
    // it stay in outcome.written.
    if (buttons != Buttons::Windings) design::PressCore(fields, record);
    if (buttons != Buttons::Core) design::PressWindings(fields, record);
  } catch (Exception& failure) {
    // The message quotes the field's text: what a terminal would take for a command in it is
    // escaped, every other byte kept as typed.
    outcome.failure =
        design::PrintableWhole(FailureDisplayText(failure.TakeMessage()), design::OtherBytes::Keep);
  }
}

std::vector<Field> OutputsOf(Buttons buttons) {
  std::vector<Field> outputs;
  if (buttons != Buttons::Windings)
    outputs.insert(outputs.end(), {Field::Edit6, Field::Edit9, Field::Edit17});
  if (buttons != Buttons::Core)
    outputs.insert(outputs.end(), {Field::Edit13, Field::Edit14, Field::Edit15, Field::Edit16});
  return outputs;
}

}  // namespace kevris::cli
