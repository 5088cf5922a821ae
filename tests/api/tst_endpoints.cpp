// Every REST operation against the stand-in: what goes on the wire and what
// comes back decoded; then the frame's failure rules.

#include "ClientHarness.h"

#include "model/BuildSettings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;

// Declared before the fixtures: moc cannot read past some raw string literals.
class TestEndpoints : public QObject {
    Q_OBJECT

private slots:
    void everyOperationOnTheWire();
    void bodiesInDetail();
    // Qt Test does not run a slot ending in _data as a test; it calls it first to fill the table,
    // then runs the slot of the same name once per row. The two names must stay in step.
    void answersThatDoNotDecode_data();
    void answersThatDoNotDecode();
    void answersThatAreNotRead();
    void survivingUnauthorizedStaysUnauthorized();
    void profileFetchNotFoundRules_data();
    void profileFetchNotFoundRules();
    void newcomerHasNoProfile();
    void placeSearchQuery_data();
    void placeSearchQuery();
    void placeSearchUnavailable();
    void serviceErrorsReachTheCaller();
    void supportAddress_data();
    void supportAddress();
    void plainLinkOnlyWhenTheServiceIsPlain();
    void identifiersStayOneSegment_data();
    void identifiersStayOneSegment();
};

namespace {

// Makes the comparison independent of the order in the body. The expected lists in the cases must
// therefore be written in alphabetical order.
QStringList sortedKeys(const QJsonObject& o) {
    QStringList keys = o.keys();
    keys.sort();
    return keys;
}

// Turns an outcome that is not ok into one line for the test log, trying the service error first,
// then cancellation, then anything else. A 500 with the code decode_failed reads "failed 500
// decode_failed: " and the message; a missing code shows as a hyphen.
template <class T> QString failure(const Outcome<T>& o) {
    if (o.error)
        return QString("failed %1 %2: %3")
            .arg(o.error->status())
            .arg(o.error->code().value_or("-"), o.error->message());
    if (o.cancelled)
        return "cancelled";
    return "failed: " + o.otherError;
}

/// Runs an operation; the check gets its value and returns "" when it is right.
template <class T> QString check(QCoro::Task<T> task, std::function<QString(const T&)> verify) {
    // A task can be moved but not copied, so it is handed on to await, which gives back the
    // finished outcome.
    const auto o = await(std::move(task));
    if (!o.ok())
        return failure(o);
    // The value is dereferenced only after ok() has been checked. Callers name T themselves,
    // because it cannot be deduced from a lambda passed as std::function.
    return verify(*o.value);
}
// Overload for operations without a result: there is no value to verify, so success alone gives
// the empty string.
QString check(QCoro::Task<void> task) {
    const auto o = await(std::move(task));
    return o.ok() ? QString() : failure(o);
}
// Follows the same convention as check: an empty string means right, any other text is the problem
// to report.
QString expect(bool condition, const char* what) {
    return condition ? QString() : QString(what);
}

// An array rather than a pointer, so that sizeof counts the bytes; the one taken off below is the
// closing zero of the literal. Several bytes are not valid UTF-8, so an upload that passed through
// text would come out different.
constexpr char kJpegBytes[] = "\xff\xd8\xff\xe0 not really a picture \xff\xd9";
const QByteArray kJpeg(kJpegBytes, sizeof(kJpegBytes) - 1);

// One operation with the request it must produce. The rows fill the members by position, and those
// left out at the end stay empty. A row that stops after the path therefore also states that no
// query, no Content-Type and no body may be sent.
struct Case {
    QString name;
    // Makes the call and checks the decoded answer; returns an empty string when all is well. The
    // harness is passed along for rows that must read or change the server's state first.
    std::function<QString(APIClient&, ClientHarness&)> run;
    QByteArray method;
    QString path; // as sent, percent-encoded
    QueryItems query;
    QByteArray contentType;  // empty: no Content-Type
    QStringList bodyMembers; // the JSON body's members; empty with a JSON type: an empty object
    QByteArray rawBody;      // the body as sent, JSON or raw; empty: only its members count
};

// Builds the table that everyOperationOnTheWire walks through. Each row gets a fresh harness
// there, so a row may delete, rename or cancel things without disturbing the next. A new row must
// cause exactly one request, since the loop refuses more or fewer.
QList<Case> cases() {
    using S = QString;
    QList<Case> c;
    // Sessions and posters.
    c << Case{"fetchSessions",
              [](APIClient& a, ClientHarness&) {
                  return check<QList<Session>>(a.fetchSessions(), [](const QList<Session>& l) {
                      // A lower bound, so sessions can be added to the fixture without breaking
                      // this row, while the live one is looked up by its id.
                      return expect(l.size() >= 8 &&
                                        std::any_of(l.begin(), l.end(),
                                                    [](const Session& s) {
                                                        return s.id == Fixture::liveSession &&
                                                               s.state == SessionState::live;
                                                    }),
                                    "live session missing");
                  });
              },
              "GET", "/api/v1/sessions"};
    c << Case{"performSessionAction",
              [](APIClient& a, ClientHarness&) {
                  return check<Session>(
                      a.performSessionAction(Fixture::draftSession, SessionAction::start),
                      [](const Session& s) {
                          // Starting the draft must change two things together: the state becomes
                          // live and a start time appears.
                          return expect(s.state == SessionState::live && s.startedAt, "not live");
                      });
              },
              "POST", S("/api/v1/sessions/") + Fixture::draftSession + "/start"};
    c << Case{"createSession",
              [](APIClient& a, ClientHarness&) {
                  // The third value is absent, and the member list below has just four names for
                  // five values: an absent value must be left out of the body, not sent as null.
                  NewSession n{"Late jam", QString(Fixture::loungeVenue), std::nullopt, true, 1000};
                  return check<Session>(a.createSession(n), [](const Session& s) {
                      return expect(s.state == SessionState::draft && s.title == "Late jam" &&
                                        s.minTipMinor == 1000 && s.venueId == Fixture::loungeVenue,
                                    "created session differs");
                  });
              },
              "POST",
              "/api/v1/sessions",
              {},
              "application/json",
              {"announce_to_fans", "min_tip_minor", "title", "venue_id"}};
    c << Case{"reusePoster",
              [](APIClient& a, ClientHarness& h) {
                  // Takes the address straight from the server's state instead of fetching the
                  // past posters, because a second request would break the rule of one request per
                  // row.
                  const QString poster =
                      h.server.state().posters.front().value("poster_url").toString();
                  return check<Session>(a.reusePoster(Fixture::plainDraftSession, poster),
                                        [poster](const Session& s) {
                                            return expect(s.posterUrl == poster, "poster not set");
                                        });
              },
              "POST",
              S("/api/v1/sessions/") + Fixture::plainDraftSession + "/poster/reuse",
              {},
              "application/json",
              {"poster_url"}};
    c << Case{"uploadPoster",
              [](APIClient& a, ClientHarness&) {
                  // The picture travels as the raw body, not wrapped in JSON, so the row leaves
                  // the member list empty and compares the bytes themselves.
                  return check<Session>(a.uploadPoster(Fixture::plainDraftSession, kJpeg),
                                        [](const Session& s) {
                                            return expect(s.posterUrl.has_value(), "no poster");
                                        });
              },
              "PUT",
              S("/api/v1/sessions/") + Fixture::plainDraftSession + "/poster",
              {},
              "image/jpeg",
              {},
              kJpeg};
    c << Case{"fetchPastPosters",
              [](APIClient& a, ClientHarness&) {
                  return check<QList<PastPoster>>(a.fetchPastPosters(),
                                                  [](const QList<PastPoster>& l) {
                                                      return expect(!l.isEmpty(), "no posters");
                                                  });
              },
              "GET", "/api/v1/performers/me/posters"};
    c << Case{"fetchSessionSummary",
              [](APIClient& a, ClientHarness&) {
                  return check<Snapshot>(
                      a.fetchSessionSummary(Fixture::endedSession), [](const Snapshot& s) {
                          // Besides the id, the total must agree with the list: the count is
                          // compared with the number of tips decoded, and an empty list is refused
                          // because zero would equal zero.
                          return expect(s.session.id == Fixture::endedSession &&
                                            !s.tips.isEmpty() && s.totals.count == s.tips.size(),
                                        "summary differs");
                      });
              },
              "GET", S("/api/v1/sessions/") + Fixture::endedSession + "/summary"};

    // Sign-up, terms, money, device and support.
    c << Case{"fetchEarnings",
              [](APIClient& a, ClientHarness&) {
                  return check<Earnings>(a.fetchEarnings(), [](const Earnings& e) {
                      return expect(e.currency == "RWF" && e.availableMinor > 0 &&
                                        e.feeRateBps == 1000,
                                    "earnings differ");
                  });
              },
              "GET", "/api/v1/performers/me/earnings"};
    c << Case{"registerPushDevice",
              [](APIClient& a, ClientHarness&) { return check(a.registerPushDevice("f00d")); },
              "PUT",
              "/api/v1/push/devices",
              {},
              "application/json",
              {"app", "environment", "platform", "token"}};
    c << Case{"unregisterPushDevice",
              [](APIClient& a, ClientHarness&) { return check(a.unregisterPushDevice("f00d")); },
              "DELETE",
              "/api/v1/push/devices",
              {},
              "application/json",
              {"token"}};
    c << Case{"fetchSupportLink",
              [](APIClient& a, ClientHarness&) {
                  // A POST with no body at all, so the row ends after the path and the loop
                  // demands that no Content-Type is sent either.
                  return check<SupportLink>(a.fetchSupportLink(), [](const SupportLink& l) {
                      return expect(l.url.contains("/support"), "no support link");
                  });
              },
              "POST", "/api/v1/support/link"};
    c << Case{
        "fetchPerformerTerms",
        [](APIClient& a, ClientHarness&) {
            return check<PerformerTerms>(a.fetchPerformerTerms(), [](const PerformerTerms& t) {
                return expect(t.version == Fixture::termsVersion && !t.contentMarkdown.isEmpty(),
                              "terms differ");
            });
        },
        "GET", "/api/v1/legal/performer-terms"};
    c << Case{"acceptTerms",
              [](APIClient& a, ClientHarness&) {
                  // The answer is the whole performer, which must show both sides of the change:
                  // the accepted version is the one sent, and acceptance is no longer required.
                  return check<Performer>(
                      a.acceptTerms(Fixture::termsVersion), [](const Performer& p) {
                          return expect(p.terms.acceptedVersion == Fixture::termsVersion &&
                                            !p.terms.acceptanceRequired,
                                        "terms not accepted");
                      });
              },
              "POST",
              "/api/v1/performers/me/terms",
              {},
              "application/json",
              {"terms_version"}};
    c << Case{"fetchBusinessCategories",
              [](APIClient& a, ClientHarness&) {
                  return check<QList<BusinessCategory>>(
                      a.fetchBusinessCategories(), [](const QList<BusinessCategory>& l) {
                          // At least one category must say that it cannot go live, so a decoder
                          // that set the flag to true everywhere would fail here.
                          return expect(l.size() >= 4 && std::any_of(l.begin(), l.end(),
                                                                     [](const BusinessCategory& b) {
                                                                         return !b.canGoLive;
                                                                     }),
                                        "categories differ");
                      });
              },
              "GET", "/api/v1/business-categories"};
    c << Case{
        "registerPerformer",
        [](APIClient& a, ClientHarness& h) {
            // The usual fixture already has an active performer, so the server is switched to a
            // newcomer before registering. The sign-in made earlier has to survive this, as the
            // loop still expects its token on the request.
            h.server.resetState(Fixture::Kind::newcomer);
            // Eight values but seven members in the list below: the absent sixth one must not
            // appear in the body.
            RegistrationInput in{"Eric Mugisha", "eric@example.rw", "+250788123456",       "Eric M",
                                 "bar",          std::nullopt,      Fixture::termsVersion, true};
            return check<Performer>(a.registerPerformer(in), [](const Performer& p) {
                return expect(p.status == PerformerStatus::pending && p.stageName == "Eric M",
                              "not registered");
            });
        },
        "POST",
        "/api/v1/performers/registration",
        {},
        "application/json",
        {"accept_terms", "category", "email", "full_name", "phone", "stage_name", "terms_version"}};
    c << Case{"fetchWithdrawals",
              [](APIClient& a, ClientHarness&) {
                  return check<QList<Withdrawal>>(
                      a.fetchWithdrawals(), [](const QList<Withdrawal>& l) {
                          return expect(l.size() >= 3, "withdrawals missing");
                      });
              },
              "GET", "/api/v1/performers/me/withdrawals"};
    c << Case{"cancelWithdrawal",
              [](APIClient& a, ClientHarness&) {
                  // Needs a withdrawal that is still merely requested, and the answer must show
                  // the same record as cancelled.
                  return check<Withdrawal>(
                      a.cancelWithdrawal(Fixture::requestedWithdrawal), [](const Withdrawal& w) {
                          return expect(w.status == WithdrawalStatus::cancelled, "not cancelled");
                      });
              },
              "POST",
              S("/api/v1/performers/me/withdrawals/") + Fixture::requestedWithdrawal + "/cancel"};
    c << Case{"requestWithdrawal",
              [](APIClient& a, ClientHarness&) {
                  // The second argument is the idempotency key. It belongs in a header, which is
                  // why the body members below are just the amount and the currency.
                  return check<Withdrawal>(
                      a.requestWithdrawal(5000, "6F9619FF-8B86-D011-B42D-00C04FC964FF"),
                      [](const Withdrawal& w) {
                          return expect(w.amountMinor == 5000 &&
                                            w.status == WithdrawalStatus::requested,
                                        "withdrawal differs");
                      });
              },
              "POST",
              "/api/v1/performers/me/withdrawals",
              {},
              "application/json",
              {"amount_minor", "currency"}};

    // Account, profile, venues and blocks.
    c << Case{"fetchAccount",
              [](APIClient& a, ClientHarness&) {
                  return check<Account>(a.fetchAccount(), [](const Account& acc) {
                      return expect(acc.id == Fixture::accountId &&
                                        acc.roles.contains(Role::performer),
                                    "account differs");
                  });
              },
              "GET", "/api/v1/account/me"};
    c << Case{"fetchPerformer",
              [](APIClient& a, ClientHarness&) {
                  return check<Performer>(a.fetchPerformer(), [](const Performer& p) {
                      return expect(p.code == Fixture::businessCode &&
                                        p.status == PerformerStatus::active,
                                    "performer differs");
                  });
              },
              "GET", "/api/v1/performers/me"};
    c << Case{"fetchPerformerIfRegistered",
              [](APIClient& a, ClientHarness&) {
                  // T is itself an optional here, so there are two layers: check has already made
                  // sure that the outer value exists, and the lambda asks whether there is a
                  // profile inside.
                  return check<std::optional<Performer>>(
                      a.fetchPerformerIfRegistered(), [](const std::optional<Performer>& p) {
                          return expect(p && p->id == Fixture::performerId, "performer missing");
                      });
              },
              "GET", "/api/v1/performers/me"};
    c << Case{"deleteAccount",
              [](APIClient& a, ClientHarness&) {
                  // The result is an optional text; the row asks for one that looks like an e-mail
                  // address, so an empty optional counts as a failure.
                  return check<std::optional<QString>>(
                      a.deleteAccount(), [](const std::optional<QString>& e) {
                          return expect(e && e->contains('@'), "no export address");
                      });
              },
              "DELETE",
              "/api/v1/account/me",
              {},
              "application/json",
              {"confirm"}};
    c << Case{"updatePerformer",
              [](APIClient& a, ClientHarness&) {
                  // Only the first argument has a value, so only stage_name may be sent. A null
                  // for the other could be read as a wish to erase it.
                  return check<Performer>(
                      a.updatePerformer("Keza Live", std::nullopt), [](const Performer& p) {
                          return expect(p.stageName == "Keza Live", "not renamed");
                      });
              },
              "PUT",
              "/api/v1/performers/me",
              {},
              "application/json",
              {"stage_name"}};
    c << Case{"uploadAvatar",
              [](APIClient& a, ClientHarness&) {
                  // The media type is passed by the caller and must come out unchanged as the
                  // Content-Type of the request.
                  return check<std::optional<QString>>(
                      a.uploadAvatar(kJpeg, "image/jpeg"), [](const std::optional<QString>& u) {
                          return expect(u.has_value(), "no avatar address");
                      });
              },
              "PUT",
              "/api/v1/performers/me/avatar",
              {},
              "image/jpeg",
              {},
              kJpeg};
    c << Case{"deleteAvatar",
              [](APIClient& a, ClientHarness&) {
                  // Success alone is not enough: the decoded result must also say that no avatar
                  // address is left.
                  return check<AvatarResult>(a.deleteAvatar(), [](const AvatarResult& r) {
                      return expect(!r.avatarUrl, "avatar still there");
                  });
              },
              "DELETE", "/api/v1/performers/me/avatar"};
    c << Case{"fetchVenues",
              [](APIClient& a, ClientHarness&) {
                  return check<QList<Venue>>(a.fetchVenues(), [](const QList<Venue>& l) {
                      return expect(l.size() == 3, "venues differ");
                  });
              },
              "GET", "/api/v1/venues"};
    c << Case{
        "createVenue",
        [](APIClient& a, ClientHarness&) {
            VenueInput in{"Kigali Arena", "Remera", std::nullopt, std::nullopt, -1.9536, 30.1127};
            // The two absent values leave no trace in the expected body. This row compares the
            // exact text, so it also pins the order of the members and how the coordinates are
            // written: -1.9536 stays as it is, with no padding zeros.
            return check<Venue>(a.createVenue(in), [](const Venue& v) {
                return expect(v.name == "Kigali Arena" && v.performances == 0, "venue differs");
            });
        },
        "POST",
        "/api/v1/venues",
        {},
        "application/json",
        {},
        R"({"name":"Kigali Arena","location_label":"Remera","lat":-1.9536,"lng":30.1127})"};
    c << Case{"fetchVenueHistory",
              [](APIClient& a, ClientHarness&) {
                  return check<QList<VenuePerformance>>(a.fetchVenueHistory(Fixture::rooftopVenue),
                                                        [](const QList<VenuePerformance>& l) {
                                                            return expect(!l.isEmpty(),
                                                                          "no history");
                                                        });
              },
              "GET", S("/api/v1/venues/") + Fixture::rooftopVenue + "/history"};
    c << Case{"searchPlaces",
              [](APIClient& a, ClientHarness&) {
                  // In a query the coordinates have five decimals: -1.9441 goes out as -1.94410
                  // and 30.0619 as 30.06190. The check accepts any list, because this row is about
                  // the query and an answer that decodes.
                  return check<QList<PlaceSuggestion>>(
                      a.searchPlaces("ca", Coordinate{-1.9441, 30.0619}),
                      [](const QList<PlaceSuggestion>&) { return QString(); });
              },
              "GET",
              "/api/v1/venues/places",
              {{"q", "ca"}, {"lat", "-1.94410"}, {"lng", "30.06190"}}};
    c << Case{"fetchBlocks",
              [](APIClient& a, ClientHarness&) {
                  return check<QList<Block>>(a.fetchBlocks(), [](const QList<Block>& l) {
                      return expect(l.size() >= 2, "blocks missing");
                  });
              },
              "GET", "/api/v1/performers/me/blocks"};
    c << Case{"unblockFan",
              [](APIClient& a, ClientHarness&) {
                  // The fan is named in the path alone, so this DELETE has no body, unlike the one
                  // for push devices.
                  return check(a.unblockFan(Fixture::foreverBlockedFan));
              },
              "DELETE", S("/api/v1/performers/me/blocks/") + Fixture::foreverBlockedFan};

    // Link page and QR code.
    c << Case{"fetchLinkPage",
              [](APIClient& a, ClientHarness&) {
                  return check<LinkPage>(a.fetchLinkPage(), [](const LinkPage& p) {
                      return expect(p.links.size() == 5 && p.themes.contains("midnight"),
                                    "page differs");
                  });
              },
              "GET", "/api/v1/performers/me/link-page"};
    c << Case{"updateLinkPage",
              [](APIClient& a, ClientHarness&) {
                  // Only the theme is set, and only the theme may be sent: the fields left alone
                  // must not turn up in the body.
                  LinkPageUpdate u;
                  u.theme = "sunset";
                  return check<LinkPage>(a.updateLinkPage(u), [](const LinkPage& p) {
                      return expect(p.theme == "sunset", "theme unchanged");
                  });
              },
              "PUT",
              "/api/v1/performers/me/link-page",
              {},
              "application/json",
              {"theme"}};
    c << Case{"createLink",
              [](APIClient& a, ClientHarness&) {
                  // Only the title and the address are set, yet five members are expected:
                  // enabled, kind and spotlight go out with their defaults. The answer shows the
                  // default kind as link.
                  LinkInput in;
                  in.title = "Booking";
                  in.url = "https://example.rw/book";
                  return check<PerformerLink>(a.createLink(in), [](const PerformerLink& l) {
                      return expect(l.title == "Booking" && l.kind == LinkKind::link,
                                    "link differs");
                  });
              },
              "POST",
              "/api/v1/performers/me/links",
              {},
              "application/json",
              {"enabled", "kind", "spotlight", "title", "url"}};
    c << Case{"updateLink",
              [](APIClient& a, ClientHarness&) {
                  // The update sends the same five members as a creation, so enabled is set by
                  // hand here to make the hidden link visible.
                  LinkInput in;
                  in.title = "Merch";
                  in.url = "https://example.rw/merch";
                  in.enabled = true;
                  return check<PerformerLink>(
                      a.updateLink(Fixture::hiddenLink, in), [](const PerformerLink& l) {
                          return expect(l.enabled && l.id == Fixture::hiddenLink, "link not shown");
                      });
              },
              "PUT",
              S("/api/v1/performers/me/links/") + Fixture::hiddenLink,
              {},
              "application/json",
              {"enabled", "kind", "spotlight", "title", "url"}};
    c << Case{"deleteLink",
              [](APIClient& a, ClientHarness&) { return check(a.deleteLink(Fixture::plainLink)); },
              "DELETE", S("/api/v1/performers/me/links/") + Fixture::plainLink};
    c << Case{"reorderLinks",
              [](APIClient& a, ClientHarness&) {
                  // Lists all five links of the page in a new order. The service refuses ids that
                  // are not the page's own, as bodiesInDetail shows, so a link added to the
                  // fixture has to be added here too.
                  const QList<QString> order{Fixture::plainLink, Fixture::hiddenLink,
                                             Fixture::windowedLink, Fixture::embedLink,
                                             Fixture::spotlightLink};
                  // The lambda captures the order by value, so that it can be compared with the
                  // ids in the sequence in which the page returns them.
                  return check<LinkPage>(a.reorderLinks(order), [order](const LinkPage& p) {
                      QList<QString> ids;
                      for (const auto& l : p.links)
                          ids << l.id;
                      return expect(ids == order, "order differs");
                  });
              },
              "PUT",
              "/api/v1/performers/me/links/order",
              {},
              "application/json",
              {"ids"}};
    c << Case{"uploadCover",
              [](APIClient& a, ClientHarness&) {
                  return check<std::optional<QString>>(
                      a.uploadCover(kJpeg, "image/jpeg"), [](const std::optional<QString>& u) {
                          return expect(u.has_value(), "no cover address");
                      });
              },
              "PUT",
              "/api/v1/performers/me/link-page/cover",
              {},
              "image/jpeg",
              {},
              kJpeg};
    c << Case{"deleteCover",
              [](APIClient& a, ClientHarness&) {
                  // As with the avatar, the answer must decode and hold no address any more.
                  return check<ImageURLResult>(a.deleteCover(), [](const ImageURLResult& r) {
                      return expect(!r.url, "cover still there");
                  });
              },
              "DELETE", "/api/v1/performers/me/link-page/cover"};
    c << Case{"uploadLinkThumbnail",
              [](APIClient& a, ClientHarness&) {
                  return check<std::optional<QString>>(
                      a.uploadLinkThumbnail(Fixture::plainLink, kJpeg, "image/jpeg"),
                      [](const std::optional<QString>& u) {
                          return expect(u.has_value(), "no thumbnail");
                      });
              },
              "PUT",
              S("/api/v1/performers/me/links/") + Fixture::plainLink + "/thumbnail",
              {},
              "image/jpeg",
              {},
              kJpeg};
    c << Case{"deleteLinkThumbnail",
              [](APIClient& a, ClientHarness&) {
                  // The inner optional has to be empty: the call succeeded and reports that no
                  // thumbnail is left. The link chosen must have one to begin with for this to
                  // mean anything.
                  return check<std::optional<QString>>(
                      a.deleteLinkThumbnail(Fixture::spotlightLink),
                      [](const std::optional<QString>& u) {
                          return expect(!u, "thumbnail still there");
                      });
              },
              "DELETE", S("/api/v1/performers/me/links/") + Fixture::spotlightLink + "/thumbnail"};
    c << Case{"fetchQR",
              [](APIClient& a, ClientHarness&) {
                  return check<PerformerQr>(a.fetchQR(), [](const PerformerQr& q) {
                      return expect(q.url.contains("/t/"), "qr differs");
                  });
              },
              "GET", "/api/v1/performers/me/qr"};
    c << Case{"rotateQR",
              [](APIClient& a, ClientHarness&) {
                  return check<PerformerQr>(a.rotateQR(), [](const PerformerQr& q) {
                      return expect(!q.url.isEmpty(), "no new code");
                  });
              },
              "POST", "/api/v1/performers/me/qr/rotate"};
    c << Case{"fetchQRImage",
              [](APIClient& a, ClientHarness&) {
                  // The one answer here that is not JSON: the bytes must arrive untouched,
                  // starting with the PNG signature. The request still carries the same Accept
                  // header as the others, which the loop checks.
                  return check<QByteArray>(a.fetchQRImage(), [](const QByteArray& png) {
                      return expect(png.startsWith("\x89PNG\r\n\x1a\n"), "not a PNG");
                  });
              },
              "GET", "/api/v1/performers/me/qr.png"};
    return c;
}

} // namespace

// Performs each case and compares the single request it caused with the row. The QVERIFY and
// QCOMPARE macros return from the function on failure, so the first wrong case ends the test and
// those after it are not tried; hence the case name in most messages.
void TestEndpoints::everyOperationOnTheWire() {
    for (const Case& c : cases()) {
        ClientHarness h;
        const AuthTokens tokens = h.signIn();
        // Must come after signIn and before the call, so that whatever the sign-in sent is not
        // counted as the operation's request.
        h.server.clearRequests();
        const QString problem = c.run(*h.api, h);
        QVERIFY2(problem.isEmpty(), qPrintable(c.name + ": " + problem));

        const auto sent = h.server.requests();
        // Catches a silent retry or an extra fetch, and also guards front() below, which must not
        // be called on an empty list.
        QVERIFY2(sent.size() == 1, qPrintable(c.name + ": not exactly one request"));
        const auto& r = sent.front();
        const QString name = c.name;
        QCOMPARE(r.method, c.method);
        // Compares the encoded form, so wrong escaping in the path shows up. It looks at the end
        // of the address because the host and port come from the running server.
        QVERIFY2(r.url.toEncoded(QUrl::RemoveQuery).endsWith(c.path.toUtf8()),
                 qPrintable(name + " " + r.url.toString()));
        QCOMPARE(r.query, c.query);
        // A separate check because a bare question mark gives an empty list of items too, yet
        // counts as a query.
        QCOMPARE(r.url.hasQuery(), !c.query.isEmpty());
        // Compared with the token from this very sign-in, so a missing, old or replaced token
        // fails.
        QCOMPARE(r.header("Authorization"), "Bearer " + tokens.accessToken.toUtf8());
        QCOMPARE(r.header("Accept"), QByteArray("application/json"));
        // Asks whether the header exists at all: in the comparison of values on the next line, an
        // absent header and an empty one could look the same.
        QVERIFY2(r.hasHeader("Content-Type") == !c.contentType.isEmpty(), qPrintable(name));
        QCOMPARE(r.header("Content-Type"), c.contentType);
        // Holds in both directions: the withdrawal request must carry the key, and no other
        // operation in the table may.
        QVERIFY2(r.hasHeader("Idempotency-Key") == (name == "requestWithdrawal"), qPrintable(name));
        // The exact body wins when a row gives one, even for JSON, as with createVenue. Otherwise
        // JSON is compared by its member names, and a row with neither must have sent nothing.
        if (!c.rawBody.isEmpty()) {
            QCOMPARE(r.body, c.rawBody);
        } else if (c.contentType == "application/json") {
            QCOMPARE(sortedKeys(r.jsonBody()), c.bodyMembers);
        } else {
            QVERIFY2(r.body.isEmpty(), qPrintable(name + ": a body was sent"));
        }
    }
}

// Adds the values that the table leaves out, since there most JSON bodies are compared by member
// names alone. One harness serves all the calls, so their order matters.
void TestEndpoints::bodiesInDetail() {
    ClientHarness h;
    h.signIn();
    QVERIFY(await(h.api->registerPushDevice("f00d")).ok());
    // The caller passes just the token; the other three members are filled in by the client.
    // Comparing whole objects also refuses any extra member.
    QCOMPARE(h.server.requests().last().jsonBody(), (QJsonObject{{"app", "performer"},
                                                                 {"platform", "apns"},
                                                                 {"token", "f00d"},
                                                                 {"environment", "production"}}));
    QVERIFY(await(h.api->deleteAccount()).finished);
    QCOMPARE(h.server.requests().last().jsonBody(), (QJsonObject{{"confirm", "DELETE"}}));

    // The deletion above changed the server's state, so the default fixture is put back before the
    // next calls.
    h.server.resetState();
    QVERIFY(await(h.api->reorderLinks({"a", "b"})).error); // not the page's links: refused
    // The exact text shows that the ids keep the caller's order, which is the whole point of this
    // request.
    QCOMPARE(h.server.requests().last().body, QByteArray(R"({"ids":["a","b"]})"));

    // The same key goes out again when the caller repeats the withdrawal.
    for (int i = 0; i < 2; ++i)
        QVERIFY(await(h.api->requestWithdrawal(1500, "KEY-1")).ok());
    const auto attempts = h.server.requestsTo("POST", "/api/v1/performers/me/withdrawals");
    // Both calls must reach the service: the client may not swallow the second one because the key
    // is the same. Recognising the repeat is left to the service.
    QCOMPARE(attempts.size(), 2);
    for (const auto& r : attempts) {
        QCOMPARE(r.header("Idempotency-Key"), QByteArray("KEY-1"));
        // The caller gives an amount and a key; the currency is added by the client.
        QCOMPARE(r.jsonBody(), (QJsonObject{{"amount_minor", 1500}, {"currency", "RWF"}}));
    }
}

// Four bodies that arrive with status 200 but cannot become a list of sessions: nothing at all, an
// object around the list, an element lacking a required member, and text that is not JSON.
void TestEndpoints::answersThatDoNotDecode_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("object for a list") << QByteArray(R"({"sessions":[]})");
    QTest::newRow("element without id") << QByteArray(R"([{"title":"x"}])");
    QTest::newRow("not JSON") << QByteArray("<html></html>");
}
void TestEndpoints::answersThatDoNotDecode() {
    QFETCH(QByteArray, body);
    ClientHarness h;
    h.signIn();
    // Replaces the next answer to this one address, once, with status 200 and the body of the row.
    h.server.failNext("GET", "/api/v1/sessions", 1, 200, body);
    const auto out = await(h.api->fetchSessions());
    QVERIFY(out.error);
    // The server said 200, yet the caller sees status 500 with the code decode_failed and a fixed
    // message. All rows must give the same error, so no detail of the parser leaks into the text.
    QCOMPARE(*out.error, APIError(500, "decode_failed", "Something went wrong. Please try again."));
}

// Operations without a result must not look at the body. An empty 200, an empty 204 and plain text
// all count as success, whereas an operation that returns a record still fails on a broken one.
void TestEndpoints::answersThatAreNotRead() {
    ClientHarness h;
    h.signIn();
    h.server.failNext("PUT", "/api/v1/push/devices", 1, 200, "");
    QVERIFY(await(h.api->registerPushDevice("t")).ok());
    h.server.failNext("", QRegularExpression("^/api/v1/performers/me/blocks/.*"), 1, 204, "");
    QVERIFY(await(h.api->unblockFan(Fixture::foreverBlockedFan)).ok());
    h.server.failNext("DELETE", QRegularExpression("^/api/v1/performers/me/links/.*"), 1, 200,
                      "not JSON at all");
    // Succeeds although the body is no JSON: had the client tried to decode it, this would be
    // decode_failed.
    QVERIFY(await(h.api->deleteLink(Fixture::plainLink)).ok());
    // The accepted terms that come back broken still fail, though the server took them.
    h.server.failNext("POST", "/api/v1/performers/me/terms", 1, 200, R"({"id":"p"})");
    QCOMPARE(await(h.api->acceptTerms(Fixture::termsVersion)).error->code(), "decode_failed");
}

void TestEndpoints::survivingUnauthorizedStaysUnauthorized() {
    ClientHarness h;
    h.signIn();
    // Two refusals are prepared, not one, so a client that tries again after the first 401 meets a
    // second. The caller must then get that 401 with its own code and not a different error.
    h.server.failNextWithError("GET", "/api/v1/sessions", 2, 401, "unauthenticated", "No.");
    const auto out = await(h.api->fetchSessions());
    QCOMPARE(out.error->status(), 401);
    QCOMPARE(out.error->code(), "unauthenticated");
}

// A 404 for the profile normally means that the user has not registered, whether it has no code or
// an unknown one. Two rows must stay errors: the 404 with route_not_found and the 500.
void TestEndpoints::profileFetchNotFoundRules_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("absent");
    QTest::newRow("404 without code") << 404 << QByteArray("{}") << true;
    QTest::newRow("404 with another code")
        << 404 << QByteArray(R"({"error":{"code":"performer_not_found"}})") << true;
    // Taken as absence, a wrong address would make a registered performer look like a newcomer, so
    // this code is kept apart from the other 404 answers.
    QTest::newRow("404 route_not_found")
        << 404 << QByteArray(R"({"error":{"code":"route_not_found"}})") << false;
    QTest::newRow("500") << 500 << QByteArray("{}") << false;
}
void TestEndpoints::profileFetchNotFoundRules() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, absent);
    ClientHarness h;
    h.signIn();
    h.server.failNext("GET", "/api/v1/performers/me", 1, status, body);
    const auto out = await(h.api->fetchPerformerIfRegistered());
    if (absent) {
        QVERIFY(out.ok());
        // Success with nothing inside: the outer value exists because the call went well, and the
        // inner optional is empty because there is no profile.
        QVERIFY(!out.value->has_value());
    } else {
        QVERIFY(out.error);
        // The status has to come through unchanged, 404 or 500 depending on the row.
        QCOMPARE(out.error->status(), status);
    }
}

void TestEndpoints::newcomerHasNoProfile() {
    ClientHarness h;
    h.signIn();
    h.server.resetState(Fixture::Kind::newcomer);
    const auto out = await(h.api->fetchPerformerIfRegistered());
    QVERIFY(out.ok());
    QVERIFY(!out.value->has_value());
}

void TestEndpoints::placeSearchQuery_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasCoordinate");
    QTest::addColumn<QString>("encodedQuery"); // as on the wire
    QTest::addColumn<QStringList>("decoded");  // name=value as the server reads them
    QTest::newRow("empty, no coordinate") << "" << false << "" << QStringList{};
    // An empty text leaves out q altogether instead of sending it without a value; the coordinates
    // go out on their own.
    QTest::newRow("empty with coordinate")
        << "" << true << "lat=-1.94410&lng=30.06190" << QStringList{"lat=-1.94410", "lng=30.06190"};
    QTest::newRow("text only") << "ca" << false << "q=ca" << QStringList{"q=ca"};
    // Left as it is, the plus could be read as a space, the ampersand would start a new item and
    // the hash would cut the query off. Encoded, they are %2B, %26 and %23, with %20 for the
    // spaces.
    QTest::newRow("reserved characters")
        << "Bar+Grill & Co #1" << false << "q=Bar%2BGrill%20%26%20Co%20%231"
        << QStringList{"q=Bar+Grill & Co #1"};
    // The client does not trim: the spaces on both sides reach the server as typed.
    QTest::newRow("untrimmed") << " ca " << false << "q=%20ca%20" << QStringList{"q= ca "};
}
void TestEndpoints::placeSearchQuery() {
    QFETCH(QString, text);
    QFETCH(bool, hasCoordinate);
    QFETCH(QString, encodedQuery);
    QFETCH(QStringList, decoded);
    ClientHarness h;
    h.signIn();
    // Both branches have to agree on one type, so the coordinate is wrapped in an optional that
    // nullopt can convert to.
    const auto near = hasCoordinate ? std::optional(Coordinate{-1.9441, 30.0619}) : std::nullopt;
    QVERIFY(await(h.api->searchPlaces(text, near)).ok());
    const auto r = h.server.requests().last();
    // Checks the exact text on the wire, while the loop below checks what the server makes of it.
    // A client that encodes twice could pass neither.
    QCOMPARE(r.url.query(QUrl::FullyEncoded), encodedQuery);
    QStringList got;
    for (const auto& [name, value] : r.query)
        got << name + "=" + value;
    QCOMPARE(got, decoded);
}

void TestEndpoints::placeSearchUnavailable() {
    ClientHarness h;
    h.signIn();
    h.server.state().placesAvailable = false;
    const auto out = await(h.api->searchPlaces("ki", std::nullopt));
    QCOMPARE(out.error->code(), "places_unavailable");
    QCOMPARE(out.error->message(),
             "Venue search is unavailable right now. You can still type the venue in.");
}

void TestEndpoints::serviceErrorsReachTheCaller() {
    ClientHarness h;
    h.signIn();
    // Far more than the fixture's balance, so the service refuses it. The code and the message
    // must both arrive unchanged, since one is for the program and the other for the user.
    const auto tooMuch = await(h.api->requestWithdrawal(999'999'999, "K2"));
    QCOMPARE(tooMuch.error->code(), "insufficient_balance");
    QCOMPARE(tooMuch.error->message(), "Your available balance is lower than this amount.");
    const auto outdated = await(h.api->acceptTerms(Fixture::outdatedTermsVersion));
    QCOMPARE(outdated.error->code(), "terms_version_outdated");
}

// Pairs an answer of the service with the address that must be opened. Only the signed https link
// is used as it is. The other rows, from no connection to a foreign scheme, must fall back to the
// fixed support page.
void TestEndpoints::supportAddress_data() {
    QTest::addColumn<QByteArray>("answer"); // empty: the service cannot be reached
    QTest::addColumn<QString>("opened");    // empty: the fixed support page
    QTest::newRow("offline") << QByteArray() << QString();
    QTest::newRow("signed link")
        << QByteArray(
               R"({"url":"https://help.vundel.rw/s?t=abc","expires_at":"2030-01-01T00:00:00Z"})")
        << "https://help.vundel.rw/s?t=abc";
    QTest::newRow("not an address")
        << QByteArray(R"({"url":"::not a url::","expires_at":"2030-01-01T00:00:00Z"})")
        << QString();
    // The scheme is right but there is nothing to connect to, so checking the scheme alone would
    // not be enough.
    QTest::newRow("no host") << QByteArray(
                                    R"({"url":"https://","expires_at":"2030-01-01T00:00:00Z"})")
                             << QString();
    QTest::newRow("relative") << QByteArray(
                                     R"({"url":"/support","expires_at":"2030-01-01T00:00:00Z"})")
                              << QString();
    QTest::newRow("file")
        << QByteArray(R"({"url":"file:///etc/passwd","expires_at":"2030-01-01T00:00:00Z"})")
        << QString();
    // The raw string needs the delimiter x because the text contains a closing parenthesis
    // followed by a quote, which would end a plain one too early.
    QTest::newRow("script")
        << QByteArray(R"x({"url":"javascript:alert(1)","expires_at":"2030-01-01T00:00:00Z"})x")
        << QString();
    QTest::newRow("ftp")
        << QByteArray(R"({"url":"ftp://vundel.rw/help","expires_at":"2030-01-01T00:00:00Z"})")
        << QString();
    // The address itself would be fine, but expires_at is missing, so the answer does not decode
    // and the fixed page is used instead.
    QTest::newRow("undecodable answer")
        << QByteArray(R"({"url":"https://help.vundel.rw"})") << QString();
}
void TestEndpoints::supportAddress() {
    QFETCH(QByteArray, answer);
    QFETCH(QString, opened);
    ClientHarness h;
    h.signIn();
    // Declared outside the branch because api may point to this client until the end of the
    // function.
    std::unique_ptr<APIClient> client;
    APIClient* api = h.api.get();
    if (answer.isEmpty()) {
        // The same address with a port where nobody listens, so the connection fails for real. The
        // second client shares the harness's network, store, cache and tokens and differs only in
        // where it calls.
        QUrl dead = h.server.baseUrl();
        dead.setPort(closedPort());
        client = std::make_unique<APIClient>(dead, h.api->auth(), &h.network, &h.store, &h.cache,
                                             h.api->tokens());
        api = client.get();
    } else {
        h.server.failNext("POST", "/api/v1/support/link", 1, 200, answer);
    }
    const auto out = await(api->supportURL());
    // Must hold in every row: an unreachable service or an unusable link is no error for the
    // caller, who always gets an address to open.
    QVERIFY(out.ok());
    QCOMPARE(*out.value, opened.isEmpty() ? settings::supportPageURL() : QUrl(opened));
    // Does not depend on the row; it pins the path of the fixed page, which the comparison above
    // would accept whatever it was.
    QCOMPARE(settings::supportPageURL().path(), "/support");
}

void TestEndpoints::plainLinkOnlyWhenTheServiceIsPlain() {
    ClientHarness h;
    h.signIn();
    // The stand-in speaks plain HTTP, so its own plain link is fine...
    h.server.failNext("POST", "/api/v1/support/link", 1, 200,
                      R"({"url":"http://127.0.0.1/support","expires_at":"2030-01-01T00:00:00Z"})");
    QCOMPARE(*await(h.api->supportURL()).value, QUrl("http://127.0.0.1/support"));
    // ...but a client of an https service never opens a plain one.
    const QUrl secure("https://api.vundel.rw");
    QVERIFY(!APIClient::isOpenableLink(QUrl("http://help.vundel.rw/s"), secure));
    QVERIFY(APIClient::isOpenableLink(QUrl("https://help.vundel.rw/s"), secure));
}

// An identifier must fill exactly one segment of the path, whatever characters it holds. Each row
// gives the path as sent, or nothing when the client has to refuse the identifier itself.
void TestEndpoints::identifiersStayOneSegment_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QByteArray>("encodedPath"); // empty: refused before sending
    QTest::newRow("slash") << "a/b" << QByteArray("/api/v1/sessions/a%2Fb/start");
    // Unescaped, everything after the question mark would become a query and the action at the end
    // of the path would be lost.
    QTest::newRow("question mark") << "a?x=1" << QByteArray("/api/v1/sessions/a%3Fx%3D1/start");
    // The percent sign has to be escaped as well, to %25; otherwise the server could read it as
    // the start of an escape.
    QTest::newRow("hash and percent") << "a#b%c" << QByteArray("/api/v1/sessions/a%23b%25c/start");
    // The dots stay, but the slashes become %2F, so the whole text is one odd name and not a way
    // to the account's address.
    QTest::newRow("climbing") << "../../account/me"
                              << QByteArray("/api/v1/sessions/..%2F..%2Faccount%2Fme/start");
    // Dots are not escaped in a path, so encoding cannot help here: a segment of just one or two
    // dots would be resolved away. Such identifiers are refused instead.
    QTest::newRow("dot dot") << ".." << QByteArray();
    QTest::newRow("dot") << "." << QByteArray();
    // Would leave two slashes in a row and no identifier, so it is refused too.
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("ordinary") << "ses_draft_friday"
                              << QByteArray("/api/v1/sessions/ses_draft_friday/start");
}
void TestEndpoints::identifiersStayOneSegment() {
    QFETCH(QString, id);
    QFETCH(QByteArray, encodedPath);
    ClientHarness h;
    h.signIn();
    // Drops what the sign-in sent, so that the counts of zero and one below speak of this call
    // alone.
    h.server.clearRequests();
    const auto out = await(h.api->performSessionAction(id, SessionAction::start));
    if (encodedPath.isEmpty()) {
        QVERIFY(out.error);
        QCOMPARE(out.error->status(), 400);
        // With no request sent, the 400 above can only have been made by the client.
        QCOMPARE(h.server.requests().size(), 0);
        return;
    }
    QCOMPARE(h.server.requests().size(), 1);
    const auto r = h.server.requests().front();
    // Removes the scheme, host and query, which leaves the path still encoded, for an exact
    // comparison with the row.
    QCOMPARE(r.url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveQuery),
             encodedPath);
    // Counting from zero, the segments are api, v1, sessions and then the identifier. Decoded by
    // the server, it must be the very text that the caller passed in.
    QCOMPARE(r.pathSegments().value(3), id);
}

// Runs the tests with a QCoreApplication: the network calls need an event loop, but no display is
// required.
QTEST_GUILESS_MAIN(TestEndpoints)
#include "tst_endpoints.moc"
