#pragma once
#include <string>

namespace game {

// An advert record of nine texts; nothing in the game creates or reads one.
class Ad {
  public:
    std::string id;
    std::string app_name;
    std::string app_des;
    std::string app_url;
    std::string app_image;
    std::string app_banner;
    std::string ad_type;
    std::string ad_priority;
    std::string app_note;

    // Fills the texts by member name from a JSON object; members that are missing or not texts
    // stay empty, and text that is not an object gives an empty record.
    static Ad CreateFromJSON(const std::string& jsonString);
};

}  // namespace game
