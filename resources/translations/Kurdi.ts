<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ckb" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Close APP</source>
        <translation>داخستنی بەرنامە</translation>
    </message>
    <message>
        <source>DbErr.</source>
        <translation>نەتوانرا داتابەیسی بەرنامەکە بکرێتەوە.</translation>
    </message>
    <message>
        <source>direction</source>
        <translation>rtl</translation>
    </message>
</context>
<context>
    <name>WDialog</name>
    <message>
        <source>Close</source>
        <translation>داخستن</translation>
    </message>
</context>
<context>
    <name>Win</name>
    <message>
        <source>Course In Use.</source>
        <translation>ئەم خولە ئێستا کراوەیە. بگەڕێوە بۆ لیستی خولەکان و دووبارە هەوڵ بدەوە.</translation>
    </message>
    <message>
        <source>File Busy.</source>
        <translation>فایلەکە هێشتا بەکاردێت و ئازاد نەکرا. کەمێکی تر دووبارە هەوڵ بدەوە؛ ئەگەر درایڤەکەی خەوتووە یان جیاکراوەتەوە، سەرەتا بیخەبەر بکەرەوە یان بیبەستەوە.</translation>
    </message>
    <message>
        <source>Reset APP</source>
        <translation>ڕێکخستنەوەی بەرنامە</translation>
    </message>
    <message>
        <source>DB %1 Error.</source>
        <translation>هەڵەی داتابەیس %1.</translation>
    </message>
    <message>
        <source>Understand</source>
        <translation>تێگەیشتم</translation>
    </message>
    <message>
        <source>Rate Computation.</source>
        <translation>زیادکردنی خێرایی لێدان بە هەمان ڕێژە باری پرۆسێسکردن زیاد دەکات و لەو ئامێرانەی کە پرۆسێسەرێکی لاوازیان هەیە، لەوانەیە ببێتە هۆی پچڕان لە لێدانەکەدا.</translation>
    </message>
    <message>
        <source>Exam Active.</source>
        <translation>تاقیکردنەوەکە هێشتا تەواو نەبووە.</translation>
    </message>
    <message>
        <source>In List %1.</source>
        <translation>%1 پێشتر لە لیستی داگرتندایە.</translation>
    </message>
</context>
<context>
    <name>SCourses</name>
    <message>
        <source>Courses List</source>
        <translation>لیستی خولەکان</translation>
    </message>
    <message>
        <source>Scheduled Downloads</source>
        <translation>داگرتنە کاتبەندکراوەکان</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>ڕێکخستنەکان</translation>
    </message>
    <message>
        <source>Add Course</source>
        <translation>زیادکردنی خول</translation>
    </message>
</context>
<context>
    <name>WCourse</name>
    <message>
        <source>Support Page</source>
        <translation>پەڕەی پشتگیریی پاکێج</translation>
    </message>
    <message>
        <source>Show Storage Location</source>
        <translation>پیشاندانی شوێنی هەڵگرتن</translation>
    </message>
    <message>
        <source>Change Storage Location</source>
        <translation>گۆڕینی شوێنی هەڵگرتن</translation>
    </message>
    <message>
        <source>Choose New Location</source>
        <translation>هەڵبژاردنی شوێنی نوێ</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>کۆپی</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>سڕینەوەی فایلەکان</translation>
    </message>
    <message>
        <source>Delete %1 Files?</source>
        <translation>دڵنیایت کە دەتەوێت فایلەکانی %1 بسڕیتەوە؟</translation>
    </message>
    <message>
        <source>Delete Course</source>
        <translation>سڕینەوەی خول</translation>
    </message>
    <message>
        <source>Delete %1 Course?</source>
        <translation>سڕینەوەی خولەکە فایلەکانی ناسڕێتەوە. دڵنیایت کە دەتەوێت %1 بسڕیتەوە؟</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>هەڵوەشاندنەوە</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>داخستن</translation>
    </message>
    <message>
        <source>Delete Failed %1.</source>
        <translation>%1 فایل نەسڕانەوە. لەوانەیە لە بەکارهێناندا بن، یان دیسکەکە تەنها بۆ خوێندنەوە بێت.</translation>
    </message>
    <message>
        <source>Storage Missing.</source>
        <translation>بوخچەی هەڵگرتنی ئەم خولە نەدۆزرایەوە. لە ڕێگەی «گۆڕینی شوێنی هەڵگرتن» هەڵیبژێرە.</translation>
    </message>
    <message>
        <source>Storage Read Only.</source>
        <translation>ناتوانرێت فایل لە بوخچەی هەڵگرتنی ئەم خولەدا بنووسرێت.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>بەردەوام بە</translation>
    </message>
    <message>
        <source>Download All</source>
        <translation>داگرتنی هەموو</translation>
    </message>
</context>
<context>
    <name>RowText</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 لە %2</translation>
    </message>
</context>
<context>
    <name>WMedia</name>
    <message>
        <source>Add to Download List</source>
        <translation>زیادکردن بۆ لیستی داگرتن</translation>
    </message>
    <message>
        <source>Delete File</source>
        <translation>سڕینەوەی فایل</translation>
    </message>
    <message>
        <source>Delete %1 File?</source>
        <translation>دڵنیایت کە دەتەوێت فایلەکانی %1 بسڕیتەوە؟</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>هەڵوەشاندنەوە</translation>
    </message>
</context>
<context>
    <name>WPane</name>
    <message>
        <source>Back to Courses</source>
        <translation>گەڕانەوە بۆ خولەکان</translation>
    </message>
</context>
<context>
    <name>WSPane</name>
    <message>
        <source>Search</source>
        <translation>گەڕان</translation>
    </message>
    <message>
        <source>Close Search</source>
        <translation>داخستنی گەڕان</translation>
    </message>
</context>
<context>
    <name>Downloader</name>
    <message>
        <source>Error %1 while downloading from %2</source>
        <translation>هەڵەی %1 لە کاتی داگرتن لە %2</translation>
    </message>
</context>
<context>
    <name>SDownloads</name>
    <message>
        <source>Download List</source>
        <translation>لیستی داگرتن</translation>
    </message>
    <message>
        <source>Reset Errors</source>
        <translation>ڕێکخستنەوەی هەڵەکان</translation>
    </message>
    <message>
        <source>Pause/Download</source>
        <translation>ڕاگرتن/داگرتن</translation>
    </message>
    <message>
        <source>Downloads Help</source>
        <translation>ڕێنمایی داگرتن</translation>
    </message>
    <message>
        <source>Downloads Empty.</source>
        <translation>&lt;b&gt;هیچ فایلێک بۆ لیستی داگرتن زیاد نەکراوە.&lt;/b&gt;&lt;br&gt;بۆ زیادکردنی فایلێک بۆ لیستی داگرتن، کلیکی ڕاستی لەسەر بکە و «زیادکردن بۆ لیستی داگرتن» هەڵبژێرە، یان «داگرتنی هەموو» لەسەر خولێک یان یەکێک لە بەشەکانی هەڵبژێرە.</translation>
    </message>
    <message>
        <source>Downloads Off.</source>
        <translation>&lt;b&gt;داگرتنی کاتبەندکراو ناچالاکە.&lt;/b&gt;&lt;br&gt;بۆ چالاککردنی داگرتنی کاتبەندکراو، کاتی دەستپێک و کۆتایی داگرتن لە ڕێکخستنەکانی بەرنامەکەدا دیاری بکە.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>داخستن</translation>
    </message>
    <message>
        <source>Course Gone.</source>
        <translation>خولی ئەم فایلە ئیتر لە کتێبخانەکەدا نییە. خولەکە دووبارە زیاد بکە یان ئەم بڕگەیە بسڕەوە.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>هەڵوەشاندنەوە</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>لابردن</translation>
    </message>
    <message>
        <source>Remove Course Downloads %1?</source>
        <translation>هەموو داگرتنەکانی %1 لە لیستی داگرتن لاببرێن؟ ئەو فایلانەی داگیراون لەسەر دیسک دەمێننەوە.</translation>
    </message>
</context>
<context>
    <name>WDownload</name>
    <message>
        <source>Delete</source>
        <translation>سڕینەوەی داگرتن</translation>
    </message>
    <message>
        <source>File Space.</source>
        <translation>بۆشایی پێویست لەسەر دیسک نەبوو بۆ پاشەکەوتکردنی فایلەکە.</translation>
    </message>
    <message>
        <source>File Open %1.</source>
        <translation>لە کاتی کردنەوەی فایلەکەدا هەڵەی %1 ڕوویدا.</translation>
    </message>
    <message>
        <source>File Write %1.</source>
        <translation>لە کاتی نووسینی فایلەکەدا هەڵەی %1 ڕوویدا.</translation>
    </message>
    <message>
        <source>DL Expired.</source>
        <translation>داگرتن بۆ ئەم هەژمارە سنووردار کراوە. بۆ زانیاریی زیاتر پەیوەندی بە پشتگیرییەوە بکە.</translation>
    </message>
    <message>
        <source>DL Limited.</source>
        <translation>بەهۆی یەکێک لەم هۆکارانە ناتوانیت دەستت بەم بابەتە بگات: دەرنەچوون لە تاقیکردنەوەی پێشمەرج، نەدانی قیستەکان یان... بۆ زانیاریی زیاتر پەیوەندی بە پشتگیرییەوە بکە.</translation>
    </message>
    <message>
        <source>Course Gone.</source>
        <translation>خولی ئەم فایلە ئیتر لە کتێبخانەکەدا نییە. خولەکە دووبارە زیاد بکە یان ئەم بڕگەیە بسڕەوە.</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>کردنەوەی بوخچە</translation>
    </message>
</context>
<context>
    <name>MLoad</name>
    <message>
        <source>Network Help</source>
        <translation>ڕێنمایی تۆڕ</translation>
    </message>
</context>
<context>
    <name>WFoot</name>
    <message>
        <source>Play/Pause</source>
        <translation>لێدان/ڕاگرتن</translation>
    </message>
    <message>
        <source>Open Sidebar</source>
        <translation>کردنەوەی شریتی لاتەنیشت</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>شوێنی لێدان</translation>
    </message>
</context>
<context>
    <name>WGain</name>
    <message>
        <source>Mute/Unmute</source>
        <translation>بێدەنگکردن/لابردنی بێدەنگی</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>بەرزیی دەنگ</translation>
    </message>
</context>
<context>
    <name>WHead</name>
    <message>
        <source>Always on Top</source>
        <translation>هەمیشە لە سەرەوە</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>بچووککردنەوە</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>گەورەکردن</translation>
    </message>
    <message>
        <source>Normalize</source>
        <translation>گەڕاندنەوەی قەبارە</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>پڕ بە شاشە</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>دەرچوون</translation>
    </message>
</context>
<context>
    <name>WMain</name>
    <message>
        <source>Toggle Sidebar</source>
        <translation>پیشاندان/شاردنەوەی شریتی لاتەنیشت</translation>
    </message>
</context>
<context>
    <name>MExam</name>
    <message>
        <source>End Exam</source>
        <translation>کۆتاییهێنان بە تاقیکردنەوە</translation>
    </message>
    <message>
        <source>Start Exam</source>
        <translation>دەستپێکردنی تاقیکردنەوە</translation>
    </message>
</context>
<context>
    <name>MError</name>
    <message>
        <source>Retry</source>
        <translation>هەوڵدانەوە</translation>
    </message>
    <message>
        <source>Redownload</source>
        <translation>داگرتنەوە</translation>
    </message>
    <message>
        <source>Go to Exam</source>
        <translation>چوون بۆ تاقیکردنەوە</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>پشتگیریی پاکێج</translation>
    </message>
    <message>
        <source>Net Help</source>
        <translation>ڕێنمایی هەڵەی تۆڕ</translation>
    </message>
    <message>
        <source>Err Help</source>
        <translation>ڕێنمایی هەڵە</translation>
    </message>
    <message>
        <source>App DL</source>
        <translation>داگرتنی وەشانی نوێ</translation>
    </message>
    <message>
        <source>App UpNew.</source>
        <translation>وەشانێکی نوێی بەرنامەکە بەردەستە.</translation>
    </message>
    <message>
        <source>App Net %1.</source>
        <translation>لە کاتی پەیوەندیکردن بە سێرڤەرەوە هەڵەی تۆڕی %1 ڕوویدا.</translation>
    </message>
    <message>
        <source>App Aduio %1.</source>
        <translation>هەڵەی %1 لە لێدانی دەنگدا.</translation>
    </message>
    <message>
        <source>App Exam.</source>
        <translation>لە تاقیکردنەوەی پێشمەرجی ئەم بەشە دەرنەچوویت.</translation>
    </message>
    <message>
        <source>File Open %1.</source>
        <translation>لە کاتی کردنەوەی فایلەکەدا هەڵەی %1 ڕوویدا.</translation>
    </message>
    <message>
        <source>File Read %1.</source>
        <translation>لە کاتی خوێندنەوەی فایلەکەدا هەڵەی %1 ڕوویدا.</translation>
    </message>
    <message>
        <source>File Write %1.</source>
        <translation>لە کاتی نووسینی فایلەکەدا هەڵەی %1 ڕوویدا.</translation>
    </message>
    <message>
        <source>File Space %1 &lt; %2.</source>
        <translation>لانیکەم %2 مێگابایت بۆشایی لەسەر درایڤی %1 بەتاڵ بکەرەوە.</translation>
    </message>
    <message>
        <source>File Parse.</source>
        <translation>لە کاتی پرۆسێسکردنی فایلەکەدا هەڵەیەک ڕوویدا. ئەگەر دووبارە بووەوە، فایلەکە بسڕەوە و دووبارە دایبگرەوە.</translation>
    </message>
    <message>
        <source>App UpReq.</source>
        <translation>ئەم وەشانەی بەرنامەکە چیتر پشتگیری ناکرێت، تکایە وەشانە نوێیەکە دابگرە و دایبمەزرێنە.</translation>
    </message>
    <message>
        <source>DL Unknown.</source>
        <translation>ئەم فایلە لەلایەن بڵاوکەرەوە بار نەکراوە یان لە سێرڤەر لابراوە.</translation>
    </message>
    <message>
        <source>DL UpReq.</source>
        <translation>بۆ لێدانی ئەم فایلە وەشانێکی نوێتری بەرنامەکە پێویستە.</translation>
    </message>
    <message>
        <source>DL Incomplete.</source>
        <translation>بارکردنی ئەم فایلە هێشتا تەواو نەبووە.</translation>
    </message>
    <message>
        <source>DL Expired.</source>
        <translation>داگرتن بۆ ئەم هەژمارە سنووردار کراوە. بۆ زانیاریی زیاتر پەیوەندی بە پشتگیرییەوە بکە.</translation>
    </message>
    <message>
        <source>DL Limited.</source>
        <translation>بەهۆی یەکێک لەم هۆکارانە ناتوانیت دەستت بەم بابەتە بگات: دەرنەچوون لە تاقیکردنەوەی پێشمەرج، نەدانی قیستەکان یان... بۆ زانیاریی زیاتر پەیوەندی بە پشتگیرییەوە بکە.</translation>
    </message>
    <message>
        <source>App Play %1.</source>
        <translation>لە کاتی لێدانی فایلەکەدا هەڵەی %1 ڕوویدا.</translation>
    </message>
    <message>
        <source>Unknown Error %1-%2.</source>
        <translation>هەڵەیەکی نەناسراو (%1-%2) ڕوویدا.</translation>
    </message>
</context>
<context>
    <name>SSettings</name>
    <message>
        <source>Settings</source>
        <translation>ڕێکخستنەکان</translation>
    </message>
    <message>
        <source>Settings Help</source>
        <translation>ڕێنمایی ڕێکخستنەکان</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>ڕێکخستنە گشتییەکان</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>زمان</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>دواتر</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>دەستپێکردنەوە</translation>
    </message>
    <message>
        <source>Language Change Restart.</source>
        <translation>گۆڕینی زمان دوای دەستپێکردنەوەی بەرنامەکە جێبەجێ دەبێت.</translation>
    </message>
    <message>
        <source>Continue Playback</source>
        <translation>درێژەدان بە لێدان لە کاتی دەستپێکردنی ڤیدیۆ</translation>
    </message>
    <message>
        <source>Pause on Focus Lost</source>
        <translation>ڕاگرتن و درێژەدان بە لێدان بەپێی فۆکەسی پەنجەرە</translation>
    </message>
    <message>
        <source>Night Download</source>
        <translation>داگرتنی شەوانە</translation>
    </message>
    <message>
        <source>From</source>
        <translation>لە</translation>
    </message>
    <message>
        <source>Till</source>
        <translation>تا</translation>
    </message>
    <message>
        <source>Dl Warn.</source>
        <translation>پێویستە بەرنامەکە لەم ماوەیەدا کراوە بێت.</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>ڕێکخستنەکانی تۆڕ</translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation>بافەر</translation>
    </message>
    <message>
        <source>Download Low Complexity File</source>
        <translation>داگرتنی فایلی ئاڵۆزیی کەم</translation>
    </message>
    <message>
        <source>Video Settings</source>
        <translation>ڕێکخستنەکانی ڤیدیۆ</translation>
    </message>
    <message>
        <source>Render Video Using GPU</source>
        <translation>ڕێندەرکردنی ڤیدیۆ بە بەکارهێنانی GPU</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>کوالیتی</translation>
    </message>
    <message>
        <source>High</source>
        <translation>بەرز</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>مامناوەند</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>نزم</translation>
    </message>
    <message>
        <source>Audio Settings</source>
        <translation>ڕێکخستنەکانی دەنگ</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>دەرچە</translation>
    </message>
    <message>
        <source>Sample Type</source>
        <translation>جۆری نموونە</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <translation>ڕێژەی نموونەوەرگرتن</translation>
    </message>
    <message>
        <source>Mono Audio</source>
        <translation>دەنگی مۆنۆ</translation>
    </message>
    <message>
        <source>Amplify Audio</source>
        <translation>بەهێزکردنی دەنگ</translation>
    </message>
    <message>
        <source>Reset Database</source>
        <translation>ڕێکخستنەوەی داتابەیسی بەرنامە</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>هەڵوەشاندنەوە</translation>
    </message>
    <message>
        <source>Support Settings</source>
        <translation>پشتگیری</translation>
    </message>
    <message>
        <source>Log Note.</source>
        <translation>هەڵەکان و پەیوەندییە سەرنەکەوتووەکان بەبێ هیچ زانیارییەکی کەسی لە فایلێکی تۆماردا دەنووسرێن. کاتێک داوای یارمەتی لە پشتگیری دەکەیت، فایلی marendo.log لەم بوخچەیەوە بۆیان بنێرە.</translation>
    </message>
    <message>
        <source>Open Log Folder</source>
        <translation>کردنەوەی بوخچەی تۆمار</translation>
    </message>
    <message>
        <source>Reset Database?</source>
        <translation>ڕێکخستنەوەی بەرنامەکە هەموو خولە تۆمارکراوەکان دەسڕێتەوە، بەڵام فایلەکان ناسڕێتەوە. دڵنیایت لە ڕێکخستنەوەی بەرنامەکە؟</translation>
    </message>
    <message>
        <source>Default Output Device</source>
        <translation>ئامێری دەرچوونی بنەڕەت</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>کوژاوە</translation>
    </message>
</context>
<context>
    <name>CourseAdder</name>
    <message>
        <source>Choose Storage Location</source>
        <translation>شوێنی هەڵگرتن هەڵبژێرە</translation>
    </message>
    <message>
        <source>Course Link.</source>
        <translation>ئەمە بەستەری خولێک نییە. ناونیشانی تەواوی پەڕەی خولەکە لە ماڵپەڕەکە کۆپی بکە و دووبارە هەوڵ بدەرەوە.</translation>
    </message>
    <message>
        <source>Folder Create %1.</source>
        <translation>نەتوانرا بوخچەی %1 دروست بکرێت. شوێنێکی تر هەڵبژێرە.</translation>
    </message>
    <message>
        <source>Folder Read Only %1.</source>
        <translation>ناتوانرێت فایل لە بوخچەی %1 بنووسرێت. شوێنێکی تر هەڵبژێرە.</translation>
    </message>
</context>
<context>
    <name>SWelcome</name>
    <message>
        <source>Add Course</source>
        <translation>زیادکردنی خول</translation>
    </message>
    <message>
        <source>Scheduled Downloads</source>
        <translation>داگرتنە کاتبەندکراوەکان</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>ڕێکخستنەکان</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>بەخێربێیت</translation>
    </message>
    <message>
        <source>Library Empty.</source>
        <translation>&lt;b&gt;هێشتا هیچ خولێک لە کتێبخانەکەتدا نییە.&lt;/b&gt;&lt;br&gt;پەڕەی خولێک لە ماڵپەڕەکە بکەرەوە، ناونیشانەکەی کۆپی بکە و «زیادکردنی خول» هەڵبژێرە. دەتوانیت بەستەرەکەش ڕابکێشیتە ئێرە.</translation>
    </message>
</context>
<context>
    <name>WSide</name>
    <message>
        <source>Add Course</source>
        <translation>زیادکردنی خول</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>داخستن</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>هەڵوەشاندنەوە</translation>
    </message>
    <message>
        <source>Course Link Ask.</source>
        <translation>ناونیشانی پەڕەی خولەکە لە ماڵپەڕەکەوە لێرە دابنێ.</translation>
    </message>
</context>
<context>
    <name>DesktopLinux</name>
    <message>
        <source>Playing.</source>
        <translation>خولێک لێدەدرێت</translation>
    </message>
</context>
<context>
    <name>SCourse</name>
    <message>
        <source>Download All</source>
        <translation>داگرتنی هەموو</translation>
    </message>
</context>
<context>
    <name>SizeText</name>
    <message>
        <source>%1 GB</source>
        <translation>%1 گێگابایت</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 کیلۆبایت</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 مێگابایت</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 تێرابایت</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 بایت</translation>
    </message>
</context>
<context>
    <name>WDownloadAll</name>
    <message>
        <source>Download All Files %1 %2.</source>
        <translation>%1 فایل، %2 ماوە بۆ داگرتن.</translation>
    </message>
    <message>
        <source>Download All Passed %1.</source>
        <translation>%1 فایل پێشتر لەسەر دیسکە یان لە لیستی داگرتندایە و دەستی لێ نادرێت.</translation>
    </message>
    <message>
        <source>Drive Free %1.</source>
        <translation>بۆشایی ئازادی دیسکی بوخچەی خول: %1.</translation>
    </message>
    <message>
        <source>Drive Missing.</source>
        <translation>بوخچەی هەڵگرتنی ئەم خولە نەدۆزرایەوە، بۆیە هیچ شتێک تێیدا داناگیرێت. لە لیستی خولەکان بە «گۆڕینی شوێنی هەڵگرتن» هەڵیبژێرە.</translation>
    </message>
    <message>
        <source>Drive Short %1 %2.</source>
        <translation>بۆشایی دیسک بەس نییە: %1 ماوە بۆ داگرتن بەڵام تەنها %2 ئازادە و دەبێت هەندێک بۆشایی ئازاد بمێنێتەوە. هیچ شتێک زیاد ناکرێت.</translation>
    </message>
    <message>
        <source>Low Quality</source>
        <translation>کوالیتی نزم (فایلی بچووکتر)</translation>
    </message>
    <message>
        <source>Normal Quality</source>
        <translation>کوالیتی ئاسایی</translation>
    </message>
    <message>
        <source>Nothing To Download.</source>
        <translation>هەموو فایلەکانی پێشتر لەسەر دیسکە یان لە لیستی داگرتندایە.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>هەڵوەشاندنەوە</translation>
    </message>
    <message>
        <source>Download All</source>
        <translation>داگرتنی هەموو</translation>
    </message>
    <message>
        <source>No Media.</source>
        <translation>هێشتا هیچ فایلێکی میدیا بۆ داگرتن لێرە نییە. ئەو خولەی هەرگیز نەکراوەتەوە، ناوەڕۆکەکەی کاتی کردنەوە وەردەگرێت.</translation>
    </message>
</context>
<context>
    <name>WDownloadCourse</name>
    <message>
        <source>Course Downloads %1 %2 %3 %4.</source>
        <translation>%1 لە %2 · %3 لە %4 فایل</translation>
    </message>
    <message>
        <source>Pause Course</source>
        <translation>ڕاگرتنی داگرتنەکانی ئەم خولە</translation>
    </message>
    <message>
        <source>Remove Course Downloads</source>
        <translation>لابردنی هەموو داگرتنەکانی ئەم خولە</translation>
    </message>
    <message>
        <source>Resume Course</source>
        <translation>درێژەدان بە داگرتنەکانی ئەم خولە</translation>
    </message>
    <message>
        <source>Show More %1.</source>
        <translation>زیاتر پیشان بدە (%1 پیشان نەدراوە)</translation>
    </message>
</context>
<context>
    <name>WSegHead</name>
    <message>
        <source>Download All</source>
        <translation>داگرتنی هەموو</translation>
    </message>
</context>
<context>
    <name>WRate</name>
    <message>
        <source>Playback Rate</source>
        <translation>خێرایی لێدان</translation>
    </message>
</context>
</TS>
