#pragma once

// Every protocol class, for the handler files only: each of them reads the messages of its whole area.

#include "protocol/messages/chat_friend_mail.h"
#include "protocol/messages/dungeon_arena.h"
#include "protocol/messages/family_country.h"
#include "protocol/messages/growth.h"
#include "protocol/messages/items.h"
#include "protocol/messages/login_system.h"
#include "protocol/messages/maid_pet.h"
#include "protocol/messages/map_fight.h"
#include "protocol/messages/mission_welfare.h"
#include "protocol/messages/role.h"
#include "protocol/messages/shared_records.h"
#include "protocol/messages/shop.h"
#include "protocol/messages/team_ranking.h"
