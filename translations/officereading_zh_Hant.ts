<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>View original</source>
            <translation>查看原文</translation>
        </message>
        <message>
            <source>Hover to translate</source>
            <translation>懸停翻譯</translation>
        </message>
        <message>
            <source>Prepare the currently visible page, hover to view the translation directly</source>
            <translation>準備目前可見頁面，懸停即可直接查看譯文</translation>
        </message>
        <message>
            <source>Reading currently visible page...</source>
            <translation>正在讀取目前可見頁面...</translation>
        </message>
        <message>
            <source>Document translation completed</source>
            <translation>文件翻譯已結束</translation>
        </message>
        <message>
            <source>Please open the document first and allow accessibility to read the current window.</source>
            <translation>請先開啟文件，並允許輔助使用讀取目前視窗。</translation>
        </message>
        <message>
            <source>No text was recognized on the currently visible page. Please scroll to the text and try again.</source>
            <translation>目前可見頁面未辨識到文字，請捲動到內文後重試。</translation>
        </message>
        <message>
            <source>Screen recording permission is required. Click Retry after authorization.</source>
            <translation>需要螢幕錄製權限，授權後按一下重試。</translation>
        </message>
        <message>
            <source>Automatic updates have been paused · Click to refresh the current page</source>
            <translation>已暫停自動更新 · 按一下重新整理目前頁面</translation>
        </message>
        <message>
            <source>Page changes, preparing to update the currently visible content...</source>
            <translation>頁面已變更，正在準備更新目前可見內容...</translation>
        </message>
        <message>
            <source>The page has changed · Click to refresh the current page</source>
            <translation>頁面已變更 · 按一下重新整理目前頁面</translation>
        </message>
        <message>
            <source>Translate current page</source>
            <translation>翻譯目前頁面</translation>
        </message>
        <message>
            <source>Preparing translation...</source>
            <translation>正在準備譯文...</translation>
        </message>
        <message>
            <source>Prepare translation · 0 / %1$@ paragraph</source>
            <translation>準備譯文 · 0 / %1$@ 段</translation>
        </message>
        <message>
            <source>Prepare translation · %1$@ / %2$@ paragraph · Completed content can be viewed by hovering</source>
            <translation>準備譯文 · %1$@ / %2$@ 段 · 已完成的內容可懸停查看</translation>
        </message>
        <message>
            <source>Some content is not completed:</source>
            <translation>部分內容未完成：</translation>
        </message>
        <message>
            <source>The currently visible page is ready · %1$@ paragraph · Hover to view the translation directly</source>
            <translation>目前可見頁面已就緒 · %1$@ 段 · 懸停直接查看譯文</translation>
        </message>
        <message>
            <source>Toggle hover and current page translation in the document control bar.</source>
            <translation>在文件控制列中切換懸停翻譯和目前頁面翻譯。</translation>
        </message>
        <message>
            <source>The currently visible page has %1$@ segment translation prepared.</source>
            <translation>目前可見頁面已準備 %1$@ 段譯文。</translation>
        </message>
        <message>
            <source>Documentation</source>
            <translation>文件</translation>
        </message>
        <message>
            <source>· Currently visible pages</source>
            <translation>· 目前可見頁面</translation>
        </message>
        <message>
            <source>(part of the content)</source>
            <translation>（部分內容）</translation>
        </message>
    </context>
</TS>
