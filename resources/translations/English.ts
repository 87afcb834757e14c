<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Close APP</source>
        <translation>Close APP</translation>
    </message>
    <message>
        <source>DbErr.</source>
        <translation>The application database could not be opened.</translation>
    </message>
    <message>
        <source>direction</source>
        <translation>ltr</translation>
    </message>
</context>
<context>
    <name>WDialog</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>Win</name>
    <message>
        <source>Course In Use.</source>
        <translation>This course is open right now. Go back to the courses list and try again.</translation>
    </message>
    <message>
        <source>File Busy.</source>
        <translation>The file is still in use and could not be released. Try again in a moment; if its drive is asleep or unplugged, wake it or plug it in first.</translation>
    </message>
    <message>
        <source>Reset APP</source>
        <translation>Reset Application</translation>
    </message>
    <message>
        <source>DB %1 Error.</source>
        <translation>Database error %1.</translation>
    </message>
    <message>
        <source>Understand</source>
        <translation>I Understand</translation>
    </message>
    <message>
        <source>Rate Computation.</source>
        <translation>Increasing the playback speed proportionally increases the processing load and in devices with a weak processor, it can cause an interruption in the playback.</translation>
    </message>
    <message>
        <source>Exam Active.</source>
        <translation>The exam is not over.</translation>
    </message>
    <message>
        <source>In List %1.</source>
        <translation>%1 is already in the download list.</translation>
    </message>
</context>
<context>
    <name>SCourses</name>
    <message>
        <source>Courses List</source>
        <translation>Courses List</translation>
    </message>
    <message>
        <source>Scheduled Downloads</source>
        <translation>Scheduled Downloads</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Add Course</source>
        <translation>Add Course</translation>
    </message>
</context>
<context>
    <name>WCourse</name>
    <message>
        <source>Support Page</source>
        <translation>Package Support Page</translation>
    </message>
    <message>
        <source>Show Storage Location</source>
        <translation>Show Storage Location</translation>
    </message>
    <message>
        <source>Change Storage Location</source>
        <translation>Change Storage Location</translation>
    </message>
    <message>
        <source>Choose New Location</source>
        <translation>Choose New Location</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>Delete Files</translation>
    </message>
    <message>
        <source>Delete %1 Files?</source>
        <translation>Are you sure you want to delete %1 files?</translation>
    </message>
    <message>
        <source>Delete Course</source>
        <translation>Delete Course</translation>
    </message>
    <message>
        <source>Delete %1 Course?</source>
        <translation>Deleting the course will not delete its files. Are you sure you want to delete %1?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Delete Failed %1.</source>
        <translation>%1 files could not be deleted. They may be in use, or the disk may be read-only.</translation>
    </message>
    <message>
        <source>Storage Missing.</source>
        <translation>The storage folder of this course cannot be found. Choose it with Change Storage Location.</translation>
    </message>
    <message>
        <source>Storage Read Only.</source>
        <translation>Files cannot be written to the storage folder of this course.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Download All</source>
        <translation>Download All</translation>
    </message>
</context>
<context>
    <name>RowText</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 of %2</translation>
    </message>
</context>
<context>
    <name>WMedia</name>
    <message>
        <source>Add to Download List</source>
        <translation>Add to Download List</translation>
    </message>
    <message>
        <source>Delete File</source>
        <translation>Delete File</translation>
    </message>
    <message>
        <source>Delete %1 File?</source>
        <translation>Are you sure you want to delete %1 files?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>WPane</name>
    <message>
        <source>Back to Courses</source>
        <translation>Back to Courses</translation>
    </message>
</context>
<context>
    <name>WSPane</name>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Close Search</source>
        <translation>Close Search</translation>
    </message>
</context>
<context>
    <name>Downloader</name>
    <message>
        <source>Error %1 while downloading from %2</source>
        <translation>Error %1 while downloading from %2</translation>
    </message>
</context>
<context>
    <name>SDownloads</name>
    <message>
        <source>Download List</source>
        <translation>Download List</translation>
    </message>
    <message>
        <source>Reset Errors</source>
        <translation>Reset Errors</translation>
    </message>
    <message>
        <source>Pause/Download</source>
        <translation>Pause/Download</translation>
    </message>
    <message>
        <source>Downloads Help</source>
        <translation>Download Help</translation>
    </message>
    <message>
        <source>Downloads Empty.</source>
        <translation>&lt;b&gt;No file has been added to the download list.&lt;/b&gt;&lt;br&gt;To add a file to the download list, right-click on it and select Add to Download List, or choose Download All on a course or one of its segments.</translation>
    </message>
    <message>
        <source>Downloads Off.</source>
        <translation>&lt;b&gt;Scheduled download is disabled.&lt;/b&gt;&lt;br&gt;To activate the scheduled download, set the start and end time of the download in the program settings.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Course Gone.</source>
        <translation>The course of this file is no longer in the library. Add the course again or delete this entry.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Remove Course Downloads %1?</source>
        <translation>Take every download of %1 off the download list? Files already downloaded stay on the drive.</translation>
    </message>
</context>
<context>
    <name>WDownload</name>
    <message>
        <source>Delete</source>
        <translation>Download Delete</translation>
    </message>
    <message>
        <source>File Space.</source>
        <translation>There was not enough disk space to save the file.</translation>
    </message>
    <message>
        <source>File Open %1.</source>
        <translation>Error %1 occurred while opening the file.</translation>
    </message>
    <message>
        <source>File Write %1.</source>
        <translation>Error %1 occurred while writing the file.</translation>
    </message>
    <message>
        <source>DL Expired.</source>
        <translation>Downloads are limited for this account. Contact support for more information.</translation>
    </message>
    <message>
        <source>DL Limited.</source>
        <translation>It is not possible to access this article due to one of the reasons of not passing the prerequisite exam, not paying the installments or... Contact support for more information.</translation>
    </message>
    <message>
        <source>Course Gone.</source>
        <translation>The course of this file is no longer in the library. Add the course again or delete this entry.</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Open Folder</translation>
    </message>
</context>
<context>
    <name>MLoad</name>
    <message>
        <source>Network Help</source>
        <translation>Network Help</translation>
    </message>
</context>
<context>
    <name>WFoot</name>
    <message>
        <source>Play/Pause</source>
        <translation>Play/Pause</translation>
    </message>
    <message>
        <source>Open Sidebar</source>
        <translation>Open Sidebar</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
</context>
<context>
    <name>WGain</name>
    <message>
        <source>Mute/Unmute</source>
        <translation>Mute/Unmute</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
</context>
<context>
    <name>WHead</name>
    <message>
        <source>Always on Top</source>
        <translation>Always on Top</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>Normalize</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>WMain</name>
    <message>
        <source>Toggle Sidebar</source>
        <translation>Toggle Sidebar</translation>
    </message>
</context>
<context>
    <name>MExam</name>
    <message>
        <source>End Exam</source>
        <translation>End Exam</translation>
    </message>
    <message>
        <source>Start Exam</source>
        <translation>Start Exam</translation>
    </message>
</context>
<context>
    <name>MError</name>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Redownload</source>
        <translation>Redownload</translation>
    </message>
    <message>
        <source>Go to Exam</source>
        <translation>Go to Exam</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Package Support</translation>
    </message>
    <message>
        <source>Net Help</source>
        <translation>Network Error Help</translation>
    </message>
    <message>
        <source>Err Help</source>
        <translation>Error Help</translation>
    </message>
    <message>
        <source>App DL</source>
        <translation>Download New Version</translation>
    </message>
    <message>
        <source>App UpNew.</source>
        <translation>A new version of the app is available.</translation>
    </message>
    <message>
        <source>App Net %1.</source>
        <translation>Network error %1 occurred while connecting to the server.</translation>
    </message>
    <message>
        <source>App Aduio %1.</source>
        <translation>Error%1 in playing audio.</translation>
    </message>
    <message>
        <source>App Exam.</source>
        <translation>You have not passed the prerequisite test for this part.</translation>
    </message>
    <message>
        <source>File Open %1.</source>
        <translation>Error %1 occured while openning the file.</translation>
    </message>
    <message>
        <source>File Read %1.</source>
        <translation>Error %1 occured while reading the file.</translation>
    </message>
    <message>
        <source>File Write %1.</source>
        <translation>Error %1 occured while writing the file.</translation>
    </message>
    <message>
        <source>File Space %1 &lt; %2.</source>
        <translation>Free up at least %2 MB of space on drive %1.</translation>
    </message>
    <message>
        <source>File Parse.</source>
        <translation>An error accured while processing the file, if it happens again, delete the file and download it again.</translation>
    </message>
    <message>
        <source>App UpReq.</source>
        <translation>This version of the app is no longer supported, please download and instal the new version.</translation>
    </message>
    <message>
        <source>DL Unknown.</source>
        <translation>This file is not uploaded or removed from the server by the publisher.</translation>
    </message>
    <message>
        <source>DL UpReq.</source>
        <translation>This file requires a newer version of the app to be played.</translation>
    </message>
    <message>
        <source>DL Incomplete.</source>
        <translation>This file is not completely uploaded yet.</translation>
    </message>
    <message>
        <source>DL Expired.</source>
        <translation>Downloads are limited for this account. Contact support for more information.</translation>
    </message>
    <message>
        <source>DL Limited.</source>
        <translation>It is not possible to access this article due to one of the reasons of not passing the prerequisite exam, not paying the installments or... Contact support for more information.</translation>
    </message>
    <message>
        <source>App Play %1.</source>
        <translation>Error %1 occured while playing the file.</translation>
    </message>
    <message>
        <source>Unknown Error %1-%2.</source>
        <translation>Unknown error %1-%2 occured.</translation>
    </message>
</context>
<context>
    <name>SSettings</name>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Settings Help</source>
        <translation>Settings Help</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>General Settings</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Continue Playback</source>
        <translation>Continue Playback On Video Start</translation>
    </message>
    <message>
        <source>Pause on Focus Lost</source>
        <translation>Pause and Resume on Window Focus</translation>
    </message>
    <message>
        <source>Night Download</source>
        <translation>Night Download</translation>
    </message>
    <message>
        <source>From</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Till</source>
        <translation>Till</translation>
    </message>
    <message>
        <source>Dl Warn.</source>
        <translation>Application must be open during this period.</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>Network Settings</translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation>Buffer</translation>
    </message>
    <message>
        <source>Download Low Complexity File</source>
        <translation>Download Low Complexity File</translation>
    </message>
    <message>
        <source>Video Settings</source>
        <translation>Video Settings</translation>
    </message>
    <message>
        <source>Render Video Using GPU</source>
        <translation>Render Video Using GPU</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>High</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Audio Settings</source>
        <translation>Audio Settings</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Sample Type</source>
        <translation>Sample Type</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <translation>Sample Rate</translation>
    </message>
    <message>
        <source>Mono Audio</source>
        <translation>Mono Audio</translation>
    </message>
    <message>
        <source>Amplify Audio</source>
        <translation>Amplify Audio</translation>
    </message>
    <message>
        <source>Reset Database</source>
        <translation>Reset Application Database</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Support Settings</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>Log Note.</source>
        <translation>Errors and failed connections are noted in a log file, without anything personal. When you ask support for help, send them marendo.log from this folder.</translation>
    </message>
    <message>
        <source>Open Log Folder</source>
        <translation>Open Log Folder</translation>
    </message>
    <message>
        <source>Reset Database?</source>
        <translation>Resetting the program deletes all registered courses, but it wont delete the files. Are you sure to reset the program?</translation>
    </message>
    <message>
        <source>Default Output Device</source>
        <translation>Default Output Device</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
</context>
<context>
    <name>CourseAdder</name>
    <message>
        <source>Choose Storage Location</source>
        <translation>Choose Storage Location</translation>
    </message>
    <message>
        <source>Course Link.</source>
        <translation>This is not a course link. Copy the full address of the course&apos;s page on the web site and try again.</translation>
    </message>
    <message>
        <source>Folder Create %1.</source>
        <translation>The folder %1 could not be created. Choose another location.</translation>
    </message>
    <message>
        <source>Folder Read Only %1.</source>
        <translation>Files cannot be written to the folder %1. Choose another location.</translation>
    </message>
</context>
<context>
    <name>SWelcome</name>
    <message>
        <source>Add Course</source>
        <translation>Add Course</translation>
    </message>
    <message>
        <source>Scheduled Downloads</source>
        <translation>Scheduled Downloads</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Welcome</translation>
    </message>
    <message>
        <source>Library Empty.</source>
        <translation>&lt;b&gt;Your library has no course yet.&lt;/b&gt;&lt;br&gt;Open the page of a course on the web site, copy its address and choose Add Course. You can also drag the link here.</translation>
    </message>
</context>
<context>
    <name>WSide</name>
    <message>
        <source>Add Course</source>
        <translation>Add Course</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Course Link Ask.</source>
        <translation>Paste the address of the course&apos;s page from the web site.</translation>
    </message>
</context>
<context>
    <name>DesktopLinux</name>
    <message>
        <source>Playing.</source>
        <translation>Playing a course</translation>
    </message>
</context>
<context>
    <name>SCourse</name>
    <message>
        <source>Download All</source>
        <translation>Download All</translation>
    </message>
</context>
<context>
    <name>SizeText</name>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 TB</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 bytes</translation>
    </message>
</context>
<context>
    <name>WDownloadAll</name>
    <message>
        <source>Download All Files %1 %2.</source>
        <translation>Files to download: %1, with %2 still to fetch.</translation>
    </message>
    <message>
        <source>Download All Passed %1.</source>
        <translation>Already on the drive or in the download list, and left as they are: %1.</translation>
    </message>
    <message>
        <source>Drive Free %1.</source>
        <translation>Free on the drive of the course folder: %1.</translation>
    </message>
    <message>
        <source>Drive Missing.</source>
        <translation>The course&apos;s storage folder was not found, so nothing can be downloaded into it. Choose it with Change Storage Location in the course list.</translation>
    </message>
    <message>
        <source>Drive Short %1 %2.</source>
        <translation>Not enough space on the drive: %1 still to download, but only %2 free, and some space must stay free. Nothing is added.</translation>
    </message>
    <message>
        <source>Low Quality</source>
        <translation>Low quality (smaller files)</translation>
    </message>
    <message>
        <source>Normal Quality</source>
        <translation>Normal quality</translation>
    </message>
    <message>
        <source>Nothing To Download.</source>
        <translation>Every file of it is already on the drive or in the download list.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Download All</source>
        <translation>Download All</translation>
    </message>
    <message>
        <source>No Media.</source>
        <translation>There is no media file to download here yet. A course that was never opened gets its content when it is opened.</translation>
    </message>
</context>
<context>
    <name>WDownloadCourse</name>
    <message>
        <source>Course Downloads %1 %2 %3 %4.</source>
        <translation>%1 of %2 · %3 of %4 files</translation>
    </message>
    <message>
        <source>Pause Course</source>
        <translation>Pause this course&apos;s downloads</translation>
    </message>
    <message>
        <source>Remove Course Downloads</source>
        <translation>Remove all of this course</translation>
    </message>
    <message>
        <source>Resume Course</source>
        <translation>Resume this course&apos;s downloads</translation>
    </message>
    <message>
        <source>Show More %1.</source>
        <translation>Show more (%1 not shown)</translation>
    </message>
</context>
<context>
    <name>WSegHead</name>
    <message>
        <source>Download All</source>
        <translation>Download All</translation>
    </message>
</context>
<context>
    <name>WRate</name>
    <message>
        <source>Playback Rate</source>
        <translation>Playback Rate</translation>
    </message>
</context>
</TS>
