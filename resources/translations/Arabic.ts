<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Close APP</source>
        <translation>إغلاق التطبيق</translation>
    </message>
    <message>
        <source>DbErr.</source>
        <translation>تعذّر فتح قاعدة بيانات التطبيق.</translation>
    </message>
</context>
<context>
    <name>WDialog</name>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
</context>
<context>
    <name>Win</name>
    <message>
        <source>Course In Use.</source>
        <translation>هذه الدورة مفتوحة الآن. ارجع إلى قائمة الدورات وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>File Busy.</source>
        <translation>لا يزال الملف قيد الاستخدام ولم يمكن تحريره. حاول مرة أخرى بعد قليل؛ وإذا كان قرصه في وضع السكون أو منفصلاً، فأيقظه أو صله أولاً.</translation>
    </message>
    <message>
        <source>Reset APP</source>
        <translation>إعادة تعيين التطبيق</translation>
    </message>
    <message>
        <source>DB %1 Error.</source>
        <translation>خطأ في قاعدة البيانات %1.</translation>
    </message>
    <message>
        <source>Understand</source>
        <translation>فهمت</translation>
    </message>
    <message>
        <source>Rate Computation.</source>
        <translation>تؤدي زيادة سرعة التشغيل إلى زيادة عبء المعالجة بالنسبة نفسها، وقد تتسبب في تقطّع التشغيل على الأجهزة ذات المعالجات الضعيفة.</translation>
    </message>
    <message>
        <source>Exam Active.</source>
        <translation>لم ينتهِ الاختبار بعد.</translation>
    </message>
    <message>
        <source>In List %1.</source>
        <translation>%1 موجود بالفعل في قائمة التنزيل.</translation>
    </message>
</context>
<context>
    <name>SCourses</name>
    <message>
        <source>Courses List</source>
        <translation>قائمة الدورات</translation>
    </message>
    <message>
        <source>Scheduled Downloads</source>
        <translation>التنزيلات المجدولة</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Add Course</source>
        <translation>إضافة دورة</translation>
    </message>
</context>
<context>
    <name>WCourse</name>
    <message>
        <source>Support Page</source>
        <translation>صفحة دعم الحزمة</translation>
    </message>
    <message>
        <source>Show Storage Location</source>
        <translation>عرض موقع التخزين</translation>
    </message>
    <message>
        <source>Change Storage Location</source>
        <translation>تغيير موقع التخزين</translation>
    </message>
    <message>
        <source>Choose New Location</source>
        <translation>اختيار موقع جديد</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>نسخ</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>حذف الملفات</translation>
    </message>
    <message>
        <source>Delete %1 Files?</source>
        <translation>هل أنت متأكد من أنك تريد حذف ملفات %1؟</translation>
    </message>
    <message>
        <source>Delete Course</source>
        <translation>حذف الدورة</translation>
    </message>
    <message>
        <source>Delete %1 Course?</source>
        <translation>حذف الدورة لا يحذف ملفاتها. هل أنت متأكد من أنك تريد حذف %1؟</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Delete Failed %1.</source>
        <translation>تعذّر حذف %1 من الملفات. ربما تكون قيد الاستخدام أو أن القرص للقراءة فقط.</translation>
    </message>
    <message>
        <source>Storage Missing.</source>
        <translation>تعذّر العثور على مجلد تخزين هذه الدورة. اختره من «تغيير موقع التخزين».</translation>
    </message>
    <message>
        <source>Storage Read Only.</source>
        <translation>لا يمكن كتابة الملفات في مجلد تخزين هذه الدورة.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>متابعة</translation>
    </message>
    <message>
        <source>Download All</source>
        <translation>تنزيل الكل</translation>
    </message>
</context>
<context>
    <name>RowText</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 من %2</translation>
    </message>
</context>
<context>
    <name>WMedia</name>
    <message>
        <source>Add to Download List</source>
        <translation>إضافة إلى قائمة التنزيل</translation>
    </message>
    <message>
        <source>Delete File</source>
        <translation>حذف الملف</translation>
    </message>
    <message>
        <source>Delete %1 File?</source>
        <translation>هل أنت متأكد من أنك تريد حذف ملفات %1؟</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>WPane</name>
    <message>
        <source>Back to Courses</source>
        <translation>العودة إلى الدورات</translation>
    </message>
</context>
<context>
    <name>WSPane</name>
    <message>
        <source>Search</source>
        <translation>بحث</translation>
    </message>
    <message>
        <source>Close Search</source>
        <translation>إغلاق البحث</translation>
    </message>
</context>
<context>
    <name>Downloader</name>
    <message>
        <source>Error %1 while downloading from %2</source>
        <translation>خطأ %1 أثناء التنزيل من %2</translation>
    </message>
</context>
<context>
    <name>SDownloads</name>
    <message>
        <source>Download List</source>
        <translation>قائمة التنزيل</translation>
    </message>
    <message>
        <source>Reset Errors</source>
        <translation>إعادة تعيين الأخطاء</translation>
    </message>
    <message>
        <source>Pause/Download</source>
        <translation>إيقاف مؤقت/تنزيل</translation>
    </message>
    <message>
        <source>Downloads Help</source>
        <translation>مساعدة التنزيل</translation>
    </message>
    <message>
        <source>Downloads Empty.</source>
        <translation>&lt;b&gt;لم تتم إضافة أي ملف إلى قائمة التنزيل.&lt;/b&gt;&lt;br&gt;لإضافة ملف إلى قائمة التنزيل، انقر عليه بزر الفأرة الأيمن واختر «إضافة إلى قائمة التنزيل»، أو اختر «تنزيل الكل» في دورة أو أحد أقسامها.</translation>
    </message>
    <message>
        <source>Downloads Off.</source>
        <translation>&lt;b&gt;التنزيل المجدول معطّل.&lt;/b&gt;&lt;br&gt;لتفعيل التنزيل المجدول، حدّد وقت بدء التنزيل ووقت انتهائه في إعدادات البرنامج.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Course Gone.</source>
        <translation>لم تعد دورة هذا الملف في المكتبة. أضف الدورة من جديد أو احذف هذا البند.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
    <message>
        <source>Remove Course Downloads %1?</source>
        <translation>هل تريد إزالة كل تنزيلات %1 من قائمة التنزيل؟ تبقى الملفات التي تم تنزيلها على القرص.</translation>
    </message>
</context>
<context>
    <name>WDownload</name>
    <message>
        <source>Delete</source>
        <translation>حذف التنزيل</translation>
    </message>
    <message>
        <source>File Space.</source>
        <translation>لم تكن هناك مساحة كافية على القرص لحفظ الملف.</translation>
    </message>
    <message>
        <source>File Open %1.</source>
        <translation>حدث الخطأ %1 أثناء فتح الملف.</translation>
    </message>
    <message>
        <source>File Write %1.</source>
        <translation>حدث الخطأ %1 أثناء كتابة الملف.</translation>
    </message>
    <message>
        <source>DL Expired.</source>
        <translation>التنزيلات محدودة لهذا الحساب. تواصل مع الدعم لمزيد من المعلومات.</translation>
    </message>
    <message>
        <source>DL Limited.</source>
        <translation>لا يمكن الوصول إلى هذه المادة لأحد الأسباب التالية: عدم اجتياز الاختبار المسبق، أو عدم دفع الأقساط، أو... تواصل مع الدعم لمزيد من المعلومات.</translation>
    </message>
    <message>
        <source>Course Gone.</source>
        <translation>لم تعد دورة هذا الملف في المكتبة. أضف الدورة من جديد أو احذف هذا البند.</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>فتح المجلد</translation>
    </message>
</context>
<context>
    <name>MLoad</name>
    <message>
        <source>Network Help</source>
        <translation>مساعدة الشبكة</translation>
    </message>
</context>
<context>
    <name>WFoot</name>
    <message>
        <source>Play/Pause</source>
        <translation>تشغيل/إيقاف مؤقت</translation>
    </message>
    <message>
        <source>Open Sidebar</source>
        <translation>فتح الشريط الجانبي</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>موضع التشغيل</translation>
    </message>
</context>
<context>
    <name>WGain</name>
    <message>
        <source>Mute/Unmute</source>
        <translation>كتم الصوت/إلغاء الكتم</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>مستوى الصوت</translation>
    </message>
</context>
<context>
    <name>WHead</name>
    <message>
        <source>Always on Top</source>
        <translation>دائمًا في المقدمة</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>تصغير</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>تكبير</translation>
    </message>
    <message>
        <source>Normalize</source>
        <translation>استعادة الحجم</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>ملء الشاشة</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>خروج</translation>
    </message>
</context>
<context>
    <name>WMain</name>
    <message>
        <source>Toggle Sidebar</source>
        <translation>إظهار/إخفاء الشريط الجانبي</translation>
    </message>
</context>
<context>
    <name>MExam</name>
    <message>
        <source>End Exam</source>
        <translation>إنهاء الاختبار</translation>
    </message>
    <message>
        <source>Start Exam</source>
        <translation>بدء الاختبار</translation>
    </message>
</context>
<context>
    <name>MError</name>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Redownload</source>
        <translation>إعادة التنزيل</translation>
    </message>
    <message>
        <source>Go to Exam</source>
        <translation>الانتقال إلى الاختبار</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>دعم الحزمة</translation>
    </message>
    <message>
        <source>Net Help</source>
        <translation>مساعدة أخطاء الشبكة</translation>
    </message>
    <message>
        <source>Err Help</source>
        <translation>مساعدة الخطأ</translation>
    </message>
    <message>
        <source>App DL</source>
        <translation>تنزيل الإصدار الجديد</translation>
    </message>
    <message>
        <source>App UpNew.</source>
        <translation>يتوفر إصدار جديد من التطبيق.</translation>
    </message>
    <message>
        <source>App Net %1.</source>
        <translation>حدث خطأ الشبكة %1 أثناء الاتصال بالخادم.</translation>
    </message>
    <message>
        <source>App Aduio %1.</source>
        <translation>خطأ %1 في تشغيل الصوت.</translation>
    </message>
    <message>
        <source>App Exam.</source>
        <translation>لم تجتز الاختبار المسبق لهذا القسم.</translation>
    </message>
    <message>
        <source>File Open %1.</source>
        <translation>حدث الخطأ %1 أثناء فتح الملف.</translation>
    </message>
    <message>
        <source>File Read %1.</source>
        <translation>حدث الخطأ %1 أثناء قراءة الملف.</translation>
    </message>
    <message>
        <source>File Write %1.</source>
        <translation>حدث الخطأ %1 أثناء كتابة الملف.</translation>
    </message>
    <message>
        <source>File Space %1 &lt; %2.</source>
        <translation>حرّر مساحة لا تقل عن %2 ميغابايت على محرك الأقراص %1.</translation>
    </message>
    <message>
        <source>File Parse.</source>
        <translation>حدث خطأ أثناء معالجة الملف. إذا تكرر ذلك، فاحذف الملف ونزّله مرة أخرى.</translation>
    </message>
    <message>
        <source>App UpReq.</source>
        <translation>لم يعد هذا الإصدار من التطبيق مدعومًا، يُرجى تنزيل الإصدار الجديد وتثبيته.</translation>
    </message>
    <message>
        <source>DL Unknown.</source>
        <translation>لم يرفع الناشر هذا الملف أو أزاله من الخادم.</translation>
    </message>
    <message>
        <source>DL UpReq.</source>
        <translation>يتطلب تشغيل هذا الملف إصدارًا أحدث من التطبيق.</translation>
    </message>
    <message>
        <source>DL Incomplete.</source>
        <translation>لم يكتمل رفع هذا الملف بعد.</translation>
    </message>
    <message>
        <source>DL Expired.</source>
        <translation>التنزيلات محدودة لهذا الحساب. تواصل مع الدعم لمزيد من المعلومات.</translation>
    </message>
    <message>
        <source>DL Limited.</source>
        <translation>لا يمكن الوصول إلى هذه المادة لأحد الأسباب التالية: عدم اجتياز الاختبار المسبق، أو عدم دفع الأقساط، أو... تواصل مع الدعم لمزيد من المعلومات.</translation>
    </message>
    <message>
        <source>App Play %1.</source>
        <translation>حدث الخطأ %1 أثناء تشغيل الملف.</translation>
    </message>
    <message>
        <source>Unknown Error %1-%2.</source>
        <translation>حدث خطأ غير معروف %1-%2.</translation>
    </message>
</context>
<context>
    <name>SSettings</name>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Settings Help</source>
        <translation>مساعدة الإعدادات</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>الإعدادات العامة</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>لاحقًا</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>إعادة التشغيل</translation>
    </message>
    <message>
        <source>Language Change Restart.</source>
        <translation>سيُطبَّق تغيير اللغة بعد إعادة تشغيل البرنامج.</translation>
    </message>
    <message>
        <source>Continue Playback</source>
        <translation>متابعة التشغيل عند بدء الفيديو</translation>
    </message>
    <message>
        <source>Pause on Focus Lost</source>
        <translation>الإيقاف المؤقت والاستئناف حسب تركيز النافذة</translation>
    </message>
    <message>
        <source>Night Download</source>
        <translation>التنزيل الليلي</translation>
    </message>
    <message>
        <source>From</source>
        <translation>من</translation>
    </message>
    <message>
        <source>Till</source>
        <translation>إلى</translation>
    </message>
    <message>
        <source>Dl Warn.</source>
        <translation>يجب أن يبقى التطبيق مفتوحًا خلال هذه الفترة.</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>إعدادات الشبكة</translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation>التخزين المؤقت</translation>
    </message>
    <message>
        <source>Download Low Complexity File</source>
        <translation>تنزيل الملف منخفض التعقيد</translation>
    </message>
    <message>
        <source>Video Settings</source>
        <translation>إعدادات الفيديو</translation>
    </message>
    <message>
        <source>Render Video Using GPU</source>
        <translation>عرض الفيديو باستخدام معالج الرسوميات (GPU)</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>الجودة</translation>
    </message>
    <message>
        <source>High</source>
        <translation>عالية</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>متوسطة</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>منخفضة</translation>
    </message>
    <message>
        <source>Audio Settings</source>
        <translation>إعدادات الصوت</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>الإخراج</translation>
    </message>
    <message>
        <source>Sample Type</source>
        <translation>نوع العينة</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <translation>معدل أخذ العينات</translation>
    </message>
    <message>
        <source>Mono Audio</source>
        <translation>صوت أحادي</translation>
    </message>
    <message>
        <source>Amplify Audio</source>
        <translation>تضخيم الصوت</translation>
    </message>
    <message>
        <source>Reset Database</source>
        <translation>إعادة تعيين قاعدة بيانات التطبيق</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Support Settings</source>
        <translation>الدعم</translation>
    </message>
    <message>
        <source>Log Note.</source>
        <translation>تُسجَّل الأخطاء والاتصالات الفاشلة في ملف سجل دون أي معلومات شخصية. عند طلب المساعدة من الدعم، أرسل إليهم الملف marendo.log من هذا المجلد.</translation>
    </message>
    <message>
        <source>Open Log Folder</source>
        <translation>فتح مجلد السجل</translation>
    </message>
    <message>
        <source>Reset Database?</source>
        <translation>تؤدي إعادة تعيين البرنامج إلى حذف جميع الدورات المسجلة، لكنها لا تحذف الملفات. هل أنت متأكد من إعادة تعيين البرنامج؟</translation>
    </message>
    <message>
        <source>Default Output Device</source>
        <translation>جهاز الإخراج الافتراضي</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>متوقف</translation>
    </message>
</context>
<context>
    <name>CourseAdder</name>
    <message>
        <source>Choose Storage Location</source>
        <translation>اختر موقع التخزين</translation>
    </message>
    <message>
        <source>Course Link.</source>
        <translation>هذا ليس رابط دورة. انسخ العنوان الكامل لصفحة الدورة من الموقع وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>Folder Create %1.</source>
        <translation>تعذّر إنشاء المجلد %1. اختر موقعًا آخر.</translation>
    </message>
    <message>
        <source>Folder Read Only %1.</source>
        <translation>لا يمكن كتابة الملفات في المجلد %1. اختر موقعًا آخر.</translation>
    </message>
</context>
<context>
    <name>SWelcome</name>
    <message>
        <source>Add Course</source>
        <translation>إضافة دورة</translation>
    </message>
    <message>
        <source>Scheduled Downloads</source>
        <translation>التنزيلات المجدولة</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>أهلاً بك</translation>
    </message>
    <message>
        <source>Library Empty.</source>
        <translation>&lt;b&gt;لا توجد أي دورة في مكتبتك بعد.&lt;/b&gt;&lt;br&gt;افتح صفحة الدورة في الموقع وانسخ عنوانها ثم اختر «إضافة دورة». يمكنك أيضًا سحب الرابط إلى هنا.</translation>
    </message>
</context>
<context>
    <name>WSide</name>
    <message>
        <source>Add Course</source>
        <translation>إضافة دورة</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Course Link Ask.</source>
        <translation>الصق هنا عنوان صفحة الدورة من الموقع.</translation>
    </message>
</context>
<context>
    <name>DesktopLinux</name>
    <message>
        <source>Playing.</source>
        <translation>جارٍ تشغيل دورة</translation>
    </message>
</context>
<context>
    <name>SCourse</name>
    <message>
        <source>Download All</source>
        <translation>تنزيل الكل</translation>
    </message>
</context>
<context>
    <name>SizeText</name>
    <message>
        <source>%1 GB</source>
        <translation>%1 غيغابايت</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 كيلوبايت</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 ميغابايت</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 تيرابايت</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 بايت</translation>
    </message>
</context>
<context>
    <name>WDownloadAll</name>
    <message>
        <source>Download All Files %1 %2.</source>
        <translation>%1 ملفات، يتبقى تنزيل %2.</translation>
    </message>
    <message>
        <source>Download All Passed %1.</source>
        <translation>%1 ملفات موجودة بالفعل على القرص أو في قائمة التنزيل وتبقى كما هي.</translation>
    </message>
    <message>
        <source>Drive Free %1.</source>
        <translation>المساحة الحرة على قرص مجلد الدورة: %1.</translation>
    </message>
    <message>
        <source>Drive Missing.</source>
        <translation>تعذّر العثور على مجلد تخزين هذه الدورة، فلا يمكن التنزيل فيه. اختره من «تغيير موقع التخزين» في قائمة الدورات.</translation>
    </message>
    <message>
        <source>Drive Short %1 %2.</source>
        <translation>لا توجد مساحة كافية على القرص: يتبقى تنزيل %1 لكن المساحة الحرة %2 فقط، ويجب أن تبقى بعض المساحة حرة. لن تتم إضافة شيء.</translation>
    </message>
    <message>
        <source>Low Quality</source>
        <translation>جودة منخفضة (ملفات أصغر)</translation>
    </message>
    <message>
        <source>Normal Quality</source>
        <translation>جودة عادية</translation>
    </message>
    <message>
        <source>Nothing To Download.</source>
        <translation>كل ملفاته موجودة بالفعل على القرص أو في قائمة التنزيل.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Download All</source>
        <translation>تنزيل الكل</translation>
    </message>
    <message>
        <source>No Media.</source>
        <translation>لا يوجد هنا ملف وسائط للتنزيل بعد. الدورة التي لم تُفتح قط تحصل على محتواها عند فتحها.</translation>
    </message>
</context>
<context>
    <name>WDownloadCourse</name>
    <message>
        <source>Course Downloads %1 %2 %3 %4.</source>
        <translation>%1 من %2 · %3 من %4 ملفات</translation>
    </message>
    <message>
        <source>Pause Course</source>
        <translation>إيقاف تنزيلات هذه الدورة مؤقتًا</translation>
    </message>
    <message>
        <source>Remove Course Downloads</source>
        <translation>إزالة كل تنزيلات هذه الدورة</translation>
    </message>
    <message>
        <source>Resume Course</source>
        <translation>استئناف تنزيلات هذه الدورة</translation>
    </message>
    <message>
        <source>Show More %1.</source>
        <translation>عرض المزيد (%1 غير معروضة)</translation>
    </message>
</context>
<context>
    <name>WSegHead</name>
    <message>
        <source>Download All</source>
        <translation>تنزيل الكل</translation>
    </message>
</context>
<context>
    <name>WRate</name>
    <message>
        <source>Playback Rate</source>
        <translation>سرعة التشغيل</translation>
    </message>
</context>
</TS>
