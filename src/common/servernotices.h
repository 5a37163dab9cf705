#pragma once
// The notice codes of the record-server protocol, which every server (the
// table servers and the array record server) sends to the windows bound to
// it.
struct ServerNotices {
    enum Notice {
        NoticeFieldChange = -1, // description: the field's name in capitals
        NoticeClose = 0,
        NoticeIntentToMove = 2,
        NoticeRecordChange = 3,
        NoticeGoBottom = 4,
        NoticeGoTop = 5,
        NoticeDelete = 6,
        NoticeAppend = 7,
        NoticeFileChange = 10,
    };
};
