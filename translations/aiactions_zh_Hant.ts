<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Natural</source>
            <translation>自然</translation>
        </message>
        <message>
            <source>Professional</source>
            <translation>專業</translation>
        </message>
        <message>
            <source>Friendly</source>
            <translation>友善</translation>
        </message>
        <message>
            <source>Concise</source>
            <translation>簡潔</translation>
        </message>
        <message>
            <source>Polite</source>
            <translation>禮貌</translation>
        </message>
        <message>
            <source>Japanese business</source>
            <translation>日式商務</translation>
        </message>
        <message>
            <source>Customer support</source>
            <translation>客服</translation>
        </message>
        <message>
            <source>Summary return cannot be parsed</source>
            <translation>無法解析摘要結果</translation>
        </message>
        <message>
            <source>Explanation returns cannot be parsed</source>
            <translation>無法解析解釋結果</translation>
        </message>
        <message>
            <source>AI returns cannot be parsed</source>
            <translation>無法解析 AI 傳回的結果</translation>
        </message>
        <message>
            <source>Only the local mode is turned on; continuous questioning and picture understanding need to turn off this mode and use the configured model.</source>
            <translation>已開啟僅本機模式；繼續追問和圖片理解需要關閉此模式並使用已設定的模型。</translation>
        </message>
        <message>
            <source>Continuous questioning returns that it cannot be parsed.</source>
            <translation>無法解析追問的回答。</translation>
        </message>
        <message>
            <source>Only local mode is turned on; AI dialogue and picture understanding need to turn off this mode to use the configured model.</source>
            <translation>已開啟僅本機模式；AI 對話和圖片理解需要關閉此模式才能使用已設定的模型。</translation>
        </message>
        <message>
            <source>AI dialogue returns cannot be parsed</source>
            <translation>無法解析 AI 對話的回答</translation>
        </message>
        <message>
            <source>Meeting minutes require a configured AI model.</source>
            <translation>產生會議紀錄需要已設定的 AI 模型。</translation>
        </message>
        <message>
            <source>Writing mode returns Unable to parse</source>
            <translation>無法解析寫作模式的結果</translation>
        </message>
        <message>
            <source>Capability test returns cannot be parsed</source>
            <translation>無法解析能力測試的傳回結果</translation>
        </message>
        <message>
            <source>The model did not correctly recognize the test image. Return: %1$@</source>
            <translation>模型未能正確辨識測試圖片。傳回：%1$@</translation>
        </message>
        <message>
            <source>The interface did not return valid JSON. Return: %1$@</source>
            <translation>介面未傳回有效的 JSON。傳回：%1$@</translation>
        </message>
        <message>
            <source>The interface does not confirm the shutdown inference parameter. Return: %1$@</source>
            <translation>介面未確認關閉推理（思考）的參數。傳回：%1$@</translation>
        </message>
        <message>
            <source>Base URL is invalid</source>
            <translation>Base URL 無效</translation>
        </message>
        <message>
            <source>The model is connected, but the underlying text instructions are not completed. Return: %1$@</source>
            <translation>已連線到模型，但它沒有完成基礎文字指令。傳回：%1$@</translation>
        </message>
    </context>
</TS>
