<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>View original</source>
            <translation>原文を表示</translation>
        </message>
        <message>
            <source>Hover to translate</source>
            <translation>ホバーで翻訳</translation>
        </message>
        <message>
            <source>Prepare the currently visible page, hover to view the translation directly</source>
            <translation>現在表示中のページを準備し、ホバーで訳文を直接表示します</translation>
        </message>
        <message>
            <source>Reading currently visible page...</source>
            <translation>現在表示中のページを読み取り中...</translation>
        </message>
        <message>
            <source>Document translation completed</source>
            <translation>ドキュメント翻訳が終了しました</translation>
        </message>
        <message>
            <source>Please open the document first and allow accessibility to read the current window.</source>
            <translation>先にドキュメントを開き、アクセシビリティによる現在のウインドウの読み取りを許可してください。</translation>
        </message>
        <message>
            <source>No text was recognized on the currently visible page. Please scroll to the text and try again.</source>
            <translation>現在表示中のページで文字を認識できませんでした。本文までスクロールしてからもう一度お試しください。</translation>
        </message>
        <message>
            <source>Screen recording permission is required. Click Retry after authorization.</source>
            <translation>画面収録の許可が必要です。許可した後で「再試行」をクリックしてください。</translation>
        </message>
        <message>
            <source>Automatic updates have been paused · Click to refresh the current page</source>
            <translation>自動更新を一時停止しました · クリックして現在のページを更新</translation>
        </message>
        <message>
            <source>Page changes, preparing to update the currently visible content...</source>
            <translation>ページが変わりました。現在表示中の内容を更新する準備をしています...</translation>
        </message>
        <message>
            <source>The page has changed · Click to refresh the current page</source>
            <translation>ページが変わりました · クリックして現在のページを更新</translation>
        </message>
        <message>
            <source>Translate current page</source>
            <translation>現在のページを翻訳</translation>
        </message>
        <message>
            <source>Preparing translation...</source>
            <translation>訳文を準備中...</translation>
        </message>
        <message>
            <source>Prepare translation · 0 / %1$@ paragraph</source>
            <translation>訳文を準備中 · 0 / %1$@ 段落</translation>
        </message>
        <message>
            <source>Prepare translation · %1$@ / %2$@ paragraph · Completed content can be viewed by hovering</source>
            <translation>訳文を準備中 · %1$@ / %2$@ 段落 · 完了した内容はホバーで表示できます</translation>
        </message>
        <message>
            <source>Some content is not completed:</source>
            <translation>一部の内容が完了していません：</translation>
        </message>
        <message>
            <source>The currently visible page is ready · %1$@ paragraph · Hover to view the translation directly</source>
            <translation>現在表示中のページの準備ができました · %1$@ 段落 · ホバーで訳文を直接表示</translation>
        </message>
        <message>
            <source>Toggle hover and current page translation in the document control bar.</source>
            <translation>ドキュメントのコントロールバーでホバー翻訳と現在のページの翻訳を切り替えます。</translation>
        </message>
        <message>
            <source>The currently visible page has %1$@ segment translation prepared.</source>
            <translation>現在表示中のページで %1$@ 段落の訳文を準備しました。</translation>
        </message>
        <message>
            <source>Documentation</source>
            <translation>ドキュメント</translation>
        </message>
        <message>
            <source>· Currently visible pages</source>
            <translation>· 現在表示中のページ</translation>
        </message>
        <message>
            <source>(part of the content)</source>
            <translation>（内容の一部）</translation>
        </message>
    </context>
</TS>
