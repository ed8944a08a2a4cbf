<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Failed to read document content (%1$@)</source>
            <translation>讀取文件內容失敗（%1$@）</translation>
        </message>
        <message>
            <source>The file is not a readable Office package (%1$@).</source>
            <translation>該檔案不是可讀取的 Office 檔案包（%1$@）。</translation>
        </message>
        <message>
            <source>The package entry "%1$@" has a name that points outside the package.</source>
            <translation>檔案包項目「%1$@」的名稱指向檔案包之外。</translation>
        </message>
        <message>
            <source>The package entry "%1$@" is a symbolic link.</source>
            <translation>檔案包項目「%1$@」是符號連結。</translation>
        </message>
        <message>
            <source>The package entry "%1$@" is neither a file nor a folder.</source>
            <translation>檔案包項目「%1$@」既不是檔案也不是資料夾。</translation>
        </message>
        <message>
            <source>The package entry "%1$@" is encrypted.</source>
            <translation>檔案包項目「%1$@」已加密。</translation>
        </message>
        <message>
            <source>The package has no member "%1$@".</source>
            <translation>檔案包中沒有成員「%1$@」。</translation>
        </message>
        <message>
            <source>The package member "%1$@" is too large to read.</source>
            <translation>檔案包成員「%1$@」過大，無法讀取。</translation>
        </message>
        <message>
            <source>The package member "%1$@" is damaged (%2$@).</source>
            <translation>檔案包成員「%1$@」已損毀（%2$@）。</translation>
        </message>
        <message>
            <source>Reading Office documents is not installed</source>
            <translation>未安裝 Office 文件讀取元件</translation>
        </message>
        <message>
            <source>Reading PDF documents is not installed</source>
            <translation>未安裝 PDF 文件讀取元件</translation>
        </message>
    </context>
</TS>
