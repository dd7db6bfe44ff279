#pragma once

// The running part of "TCXEncoderAssign" from a successful start to stop:
// the encoder rows of tcxEncoderassign.xml, one AssignLogic per row of
// assignmodes.xml, and the FollowLogic over them.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AssignModes.h"
#include "EncoderRow.h"

namespace graphicalui {
class GraphicalUI;
}
namespace xml {
class Xml;
}

namespace tcxencoderassign {

// What the plug-in works on; every part is another plug-in's.
struct EncoderAssignServices {
  xml::Xml& xml;
  graphicalui::GraphicalUI& gui;
  status::Status& status;
  virtualdesk::VirtualDesk& desk;
  mixer::Mixer& mixer;
  std::wstring mainDirectory;
  std::wstring product;
};

// Reads system\tcxEncoderAssign\tcxEncoderassign.xml below the main folder;
// xml::OpenFailedException or xml::NotFoundException.
EncoderAssignConfiguration readEncoderAssignConfiguration(xml::Xml& xml, const std::wstring& mainDirectory);
// The row names of system\tcxEncoderAssign\assignmodes.xml, in order.
std::vector<std::string> readAssignModeRows(xml::Xml& xml, const std::wstring& mainDirectory);

class TCXEncoderAssignImpl {
 public:
  // Throws what a configuration file or a missing item raises (see the
  // readers and zelk::NotFoundException); nothing stays subscribed then.
  explicit TCXEncoderAssignImpl(const EncoderAssignServices& services);
  ~TCXEncoderAssignImpl();
  TCXEncoderAssignImpl(const TCXEncoderAssignImpl&) = delete;
  TCXEncoderAssignImpl& operator=(const TCXEncoderAssignImpl&) = delete;

  // The row of that name; null when none is configured.
  EncoderRow* row(const std::string& name);
  AssignLogics& logics() { return logics_; }
  std::vector<std::string> rowNames() const;

 private:
  std::vector<std::unique_ptr<EncoderRow>> rows_;
  AssignLogics logics_;
  std::unique_ptr<FollowLogic> follow_;
};

}  // namespace tcxencoderassign
