<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source> segments</source>
            <translation> 段</translation>
        </message>
        <message>
            <source>. Changing it retranslates the current page.</source>
            <translation>。更改后将重新翻译当前页面。</translation>
        </message>
        <message>
            <source>Auto for site</source>
            <translation>本站自动</translation>
        </message>
        <message>
            <source>Bilingual</source>
            <translation>双语</translation>
        </message>
        <message>
            <source>Blur</source>
            <translation>模糊</translation>
        </message>
        <message>
            <source>Choose language</source>
            <translation>选择语言</translation>
        </message>
        <message>
            <source>Click to expand; drag to move</source>
            <translation>点击展开；拖动可移动</translation>
        </message>
        <message>
            <source>Connecting to translation service</source>
            <translation>正在连接翻译服务</translation>
        </message>
        <message>
            <source>Drag to move the toolbar</source>
            <translation>拖动以移动工具栏</translation>
        </message>
        <message>
            <source>Hide toolbar and keep current page view</source>
            <translation>隐藏工具栏并保留当前页面视图</translation>
        </message>
        <message>
            <source>Hide toolbar and keep translated text</source>
            <translation>隐藏工具栏并保留译文</translation>
        </message>
        <message>
            <source>Hide translation toolbar</source>
            <translation>隐藏翻译工具栏</translation>
        </message>
        <message>
            <source>Hover</source>
            <translation>悬停</translation>
        </message>
        <message>
            <source>Hover or click to reveal the translation</source>
            <translation>悬停或点击以显示译文</translation>
        </message>
        <message>
            <source>Keep existing translations and pause new content</source>
            <translation>保留已有译文并暂停翻译新内容</translation>
        </message>
        <message>
            <source>Keep the original page and hover over text to see the translation</source>
            <translation>保留原网页，鼠标悬停在文字上查看译文</translation>
        </message>
        <message>
            <source>Veltora Pro web translation</source>
            <translation>Veltora Pro 网页翻译</translation>
        </message>
        <message>
            <source>Minimize to a corner capsule; click to expand</source>
            <translation>最小化为角落胶囊；点击展开</translation>
        </message>
        <message>
            <source>Minimize translation toolbar</source>
            <translation>最小化翻译工具栏</translation>
        </message>
        <message>
            <source>Off</source>
            <translation>关</translation>
        </message>
        <message>
            <source>On</source>
            <translation>开</translation>
        </message>
        <message>
            <source>Original</source>
            <translation>原文</translation>
        </message>
        <message>
            <source>Page changed.</source>
            <translation>页面已变化。</translation>
        </message>
        <message>
            <source>Page, tab, or target language changed.</source>
            <translation>页面、标签页或目标语言已变化。</translation>
        </message>
        <message>
            <source>Pause new</source>
            <translation>暂停新内容</translation>
        </message>
        <message>
            <source>Reading page again…</source>
            <translation>正在重新读取页面…</translation>
        </message>
        <message>
            <source>Reading page…</source>
            <translation>正在读取网页…</translation>
        </message>
        <message>
            <source>Resume new</source>
            <translation>继续新内容</translation>
        </message>
        <message>
            <source>Retry</source>
            <translation>重试</translation>
        </message>
        <message>
            <source>Set whether to translate this site automatically next time</source>
            <translation>设置下次是否自动翻译此网站</translation>
        </message>
        <message>
            <source>Show blurred translation beside original; hover or click to reveal</source>
            <translation>在原文旁显示模糊译文；悬停或点击显示</translation>
        </message>
        <message>
            <source>Show original and translation together on the page</source>
            <translation>在页面上同时显示原文和译文</translation>
        </message>
        <message>
            <source>Show translated text in the original page layout</source>
            <translation>在原网页布局中显示译文</translation>
        </message>
        <message>
            <source>Summarize</source>
            <translation>总结</translation>
        </message>
        <message>
            <source>Summarize the current page and view the result alongside it</source>
            <translation>总结当前页面并在旁边查看结果</translation>
        </message>
        <message>
            <source>Target language</source>
            <translation>目标语言</translation>
        </message>
        <message>
            <source>Target language changed.</source>
            <translation>目标语言已变化。</translation>
        </message>
        <message>
            <source>Target language: </source>
            <translation>目标语言：</translation>
        </message>
        <message>
            <source>Translate again</source>
            <translation>重新翻译</translation>
        </message>
        <message>
            <source>Translate the current page again</source>
            <translation>重新翻译当前页面</translation>
        </message>
        <message>
            <source>Translated text appears directly on the page</source>
            <translation>译文会直接显示在页面上</translation>
        </message>
        <message>
            <source>Translating to </source>
            <translation>正在翻译为</translation>
        </message>
        <message>
            <source>Translating · </source>
            <translation>正在翻译 · </translation>
        </message>
        <message>
            <source>Translation</source>
            <translation>译文</translation>
        </message>
        <message>
            <source>Translation complete · </source>
            <translation>翻译完成 · </translation>
        </message>
        <message>
            <source>Translation display mode</source>
            <translation>译文显示方式</translation>
        </message>
        <message>
            <source>Translation failed</source>
            <translation>翻译失败</translation>
        </message>
        <message>
            <source>Translation paused · </source>
            <translation>翻译已暂停 · </translation>
        </message>
        <message>
            <source>Translation progress</source>
            <translation>翻译进度</translation>
        </message>
        <message>
            <source>View the original page; switch back to translation anytime</source>
            <translation>查看原网页；可随时切换回译文</translation>
        </message>
        <message>
            <source>Viewing original · translated </source>
            <translation>正在查看原文 · 已翻译 </translation>
        </message>
    </context>
</TS>
