<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>View original</source>
            <translation>查看原文</translation>
        </message>
        <message>
            <source>Hover to translate</source>
            <translation>悬停翻译</translation>
        </message>
        <message>
            <source>Prepare the currently visible page, hover to view the translation directly</source>
            <translation>准备当前可见页，悬停即可直接查看译文</translation>
        </message>
        <message>
            <source>Reading currently visible page...</source>
            <translation>正在读取当前可见页...</translation>
        </message>
        <message>
            <source>Document translation completed</source>
            <translation>文档翻译已结束</translation>
        </message>
        <message>
            <source>Please open the document first and allow accessibility to read the current window.</source>
            <translation>请先打开文档，并允许辅助功能读取当前窗口。</translation>
        </message>
        <message>
            <source>No text was recognized on the currently visible page. Please scroll to the text and try again.</source>
            <translation>当前可见页未识别到文字，请滚动到正文后重试。</translation>
        </message>
        <message>
            <source>Screen recording permission is required. Click Retry after authorization.</source>
            <translation>需要屏幕录制权限，授权后点击重试。</translation>
        </message>
        <message>
            <source>Automatic updates have been paused · Click to refresh the current page</source>
            <translation>已暂停自动更新 · 点击刷新当前页</translation>
        </message>
        <message>
            <source>Page changes, preparing to update the currently visible content...</source>
            <translation>页面已变化，正在准备更新当前可见内容...</translation>
        </message>
        <message>
            <source>The page has changed · Click to refresh the current page</source>
            <translation>页面已变化 · 点击刷新当前页</translation>
        </message>
        <message>
            <source>Translate current page</source>
            <translation>翻译当前页</translation>
        </message>
        <message>
            <source>Preparing translation...</source>
            <translation>正在准备译文...</translation>
        </message>
        <message>
            <source>Prepare translation · 0 / %1$@ paragraph</source>
            <translation>准备译文 · 0 / %1$@ 段</translation>
        </message>
        <message>
            <source>Prepare translation · %1$@ / %2$@ paragraph · Completed content can be viewed by hovering</source>
            <translation>准备译文 · %1$@ / %2$@ 段 · 已完成的内容可悬停查看</translation>
        </message>
        <message>
            <source>Some content is not completed:</source>
            <translation>部分内容未完成：</translation>
        </message>
        <message>
            <source>The currently visible page is ready · %1$@ paragraph · Hover to view the translation directly</source>
            <translation>当前可见页已就绪 · %1$@ 段 · 悬停直接查看译文</translation>
        </message>
        <message>
            <source>Toggle hover and current page translation in the document control bar.</source>
            <translation>在文档控制栏中切换悬停翻译和当前页翻译。</translation>
        </message>
        <message>
            <source>The currently visible page has %1$@ segment translation prepared.</source>
            <translation>当前可见页已准备 %1$@ 段译文。</translation>
        </message>
        <message>
            <source>Documentation</source>
            <translation>文档</translation>
        </message>
        <message>
            <source>· Currently visible pages</source>
            <translation>· 当前可见页</translation>
        </message>
        <message>
            <source>(part of the content)</source>
            <translation>（部分内容）</translation>
        </message>
    </context>
</TS>
